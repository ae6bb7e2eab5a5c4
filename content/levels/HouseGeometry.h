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
// door frames and furniture, each a static renderer with a static collider, merged into runs
// along the rows so a house is a few hundred pieces. The navigation mesh is baked from these
// colliders when the level is created.
void BuildHouseGeometry(const LevelPlan& plan, engine::GameObject& parent);

// Ceiling lights at the '*' cells; returns nothing, adds the lights to `lights` in plan order.
void BuildCeilingLights(const LevelPlan& plan, engine::GameObject& parent,
                        std::vector<engine::GameObject*>& lights);

}  // namespace content
