#pragma once

#include <string>

namespace content {

// Registers the houses' textures, drawn from code: a wallpaper and a floor pattern for every
// name a level file may choose (WallpaperNames(), FloorNames()), and the small tiles of the
// yard, fence, ceilings and furniture (bricks, grass, plaster, wood, linen, fabric, metal).
// They are grey: a material's colour (the house's palette) tints them.
void RegisterHouseTextures();

// The texture of a named wallpaper or floor pattern.
std::string WallpaperTexture(const std::string& name);
std::string FloorTexture(const std::string& name);

}  // namespace content
