#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// How a surface looks: a base colour (its alpha below 1 makes the surface see-through),
// an optional texture multiplied in, an emissive colour that shows without light (lamps,
// glowing eyes, screens), and how the light plays on it: roughness and metalness, with the
// surface's relief and wear from its surface map (see SurfaceMaps). Colours are written as
// they look on screen; the renderer lights them in linear light.
struct Material {
    Color color{1, 1, 1, 1};
    std::string texture;  // a TextureRegistry name; empty: the plain colour
    Vec2 tiling{1, 1};    // texture repeats per mesh face
    Color emissive{0, 0, 0, 1};
    // 0: polished, a sharp highlight (wet floors, lacquer); 1: matte, no highlight to speak
    // of (plaster, cloth).  [Limit: 0.04..1]
    float roughness = 0.75f;
    float metallic = 0;  // 0 for everything but bare metal  [Limit: 0..1]
    // A TextureRegistry name of a surface map (normal and roughness); empty: the map derived
    // from `texture`.
    std::string surfaceMap;

    bool transparent() const { return color.a < 1; }
    bool operator==(const Material&) const = default;
};

}  // namespace engine
