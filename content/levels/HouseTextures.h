#pragma once

namespace content {

// Registers the houses' textures (wallpaper, bricks, floorboards, grass, plaster, wood, linen,
// fabric), drawn from code: small tiles the materials repeat.
void RegisterHouseTextures();

}  // namespace content
