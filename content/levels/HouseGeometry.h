#pragma once

#include <vector>

#include "content/levels/LevelPlan.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace content {

// Where a plan cell is in the world: the centre of its one-metre square, at floor height.
engine::Vec3 CellCentre(GridPos p, float y = 0);

// Builds the house's static geometry under `parent`: floors, yard, ceilings, walls, windows,
// door frames, skirting and furniture, each a static renderer (with a static collider where
// it is solid), merged into runs along the rows so a house is a few hundred pieces. Walls,
// floors and ceilings take the plan's patterns and palette; furniture its furniture set. The
// navigation mesh is baked from these colliders when the level is created.
void BuildHouseGeometry(const LevelPlan& plan, engine::GameObject& parent);

// The rooms of a plan: the floor and furniture cells that join without crossing a wall, a
// window, a door or the yard.
std::vector<std::vector<GridPos>> Rooms(const LevelPlan& plan);

// The cold source of each room that has a window: moonlight (or grey daylight) just inside
// the window nearest its middle, "WindowLight0" ..., always on, in the plan's lights.cold.
void BuildWindowLights(const LevelPlan& plan, engine::GameObject& parent);

// Ceiling lights at the '*' cells; returns nothing, adds the lights to `lights` in plan order.
void BuildCeilingLights(const LevelPlan& plan, engine::GameObject& parent,
                        std::vector<engine::GameObject*>& lights);

}  // namespace content
