#pragma once

#include "content/levels/LevelPlan.h"

namespace engine {
class GameObject;
}

namespace content {

// Builds the furniture piece a plan symbol stands for (T table, h chair, = bed, H bookshelf,
// O wardrobe, ~ sofa, + crate) at cell `p`, in the house's furniture set and palette: a static
// object "Furniture_<col>_<row>" with one solid collider over the piece's footprint (what the
// navigation mesh and the player meet) and its look built of primitives, each piece well
// under 2,000 triangles. A piece stands with its back to the nearest wall; a chair faces a
// table beside it. Does nothing for any other symbol.
void BuildFurniturePiece(engine::GameObject& parent, const LevelPlan& plan, GridPos p);

}  // namespace content
