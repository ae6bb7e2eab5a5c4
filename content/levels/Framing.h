#pragma once

#include <optional>
#include <vector>

#include "content/levels/LevelPlan.h"
#include "engine/core/Math.h"

namespace content {

// Where to put a camera so it sees something of the plan: a cell in the open, about
// `distance` m from the subject, with nothing tall (walls, windows, wardrobes, shelves) in the
// line between. Used to frame the cut-scenes' shots inside the rooms, never in a wall.
struct ViewRequest {
    GridPos subject;
    float distance = 3;            // m wanted from the subject  [Limit: > 0]
    bool yard = false;             // the camera may stand in the yard (else only indoors)
    bool sameSide = false;         // only cells on `side` of the subject (e.g. in front of a wall)
    GridPos side{0, 0};            // with sameSide: the unit step that points from the subject
                                   // towards where the camera should be
    std::optional<GridPos> avoid;  // a cell the camera keeps a step away from (an actor)
};
std::optional<GridPos> FindViewpoint(const LevelPlan& plan, const ViewRequest& request);
// A view from anywhere around the subject; a view from its `side` (the yard allowed or not).
ViewRequest Around(GridPos subject, float distance);
ViewRequest InFront(GridPos subject, float distance, GridPos side, bool yard = false);

// A camera cell that sees most of a walk (`cells`, in order), about `distance` m from its
// last cell; the walk's end counts double. Nothing when no cell sees any of it.
std::optional<GridPos> FindViewpointOver(const LevelPlan& plan, const std::vector<GridPos>& cells,
                                         float distance);

// The shortest walk between two cells over what a person can walk on, the locked doors and
// the gate shut (4-neighbours, both ends included); empty when there is none.
std::vector<GridPos> WalkBetween(const LevelPlan& plan, GridPos from, GridPos to);

// Whether the straight line between two cell centres is clear of what blocks the view.
bool ClearView(const LevelPlan& plan, GridPos from, GridPos to);

// The way the player at the spawn should face: the direction (of eight, the straight ones
// first) that looks over the most open floor before a wall, or, when that view is short
// (under 5 m), towards the middle of the room if the view there runs nearly as far; a unit
// vector on the floor (x, z). `openMetres`, when given,
// gets how far that view runs.
engine::Vec3 SpawnFacing(const LevelPlan& plan, GridPos spawn, float* openMetres = nullptr);

// A turn about up (degrees) that makes +Z point along `direction` (x, z).
float YawTowards(const engine::Vec3& direction);

}  // namespace content
