#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// How a surface looks: a base colour (its alpha below 1 makes the surface see-through),
// an optional texture multiplied in, and an emissive colour that shows without light
// (lamps, glowing eyes, screens).
struct Material {
    Color color{1, 1, 1, 1};
    std::string texture;  // a TextureRegistry name; empty: the plain colour
    Vec2 tiling{1, 1};    // texture repeats per mesh face
    Color emissive{0, 0, 0, 1};

    bool transparent() const { return color.a < 1; }
    bool operator==(const Material&) const = default;
};

}  // namespace engine
