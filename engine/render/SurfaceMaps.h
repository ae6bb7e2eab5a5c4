#pragma once

#include <string>

#include "engine/render/TextureRegistry.h"

namespace engine {

// The maps that tell the lighting how a surface is shaped and how rough it is, packed in one
// RGBA picture: rgb the tangent-space normal (x along the texture's u, y along its v, z out of
// the surface, each stored as n * 0.5 + 0.5), alpha the roughness factor (0.5 leaves the
// material's roughness as it is; 0 halves it, 1 makes it half again as rough).
//
// A material names such a map in `Material::surfaceMap`. One that names none gets a map
// derived from its painted texture: its luminance read as height (dark grooves, raised
// light parts), so every generated texture takes relief and wear without its author doing
// anything. SetOptions tunes how a texture's map is derived.
class SurfaceMaps {
  public:
    struct Options {
        float bumpiness = 2.0f;  // relief: slope of the normal per unit of luminance step
        // How much the darker parts (grooves, stains, seams) are rougher than the lighter.
        float roughnessVariation = 0.35f;  // [Limit: 0..1]
    };

    // The map derived from a painted picture (RGBA, rows from the top). The picture repeats,
    // so slopes wrap round its edges.
    static TextureRegistry::Image FromPicture(const TextureRegistry::Image& picture,
                                              const Options& options);
    // How the map of the texture `name` is derived (before it is first drawn).
    static void SetOptions(const std::string& name, const Options& options);
    static Options OptionsFor(const std::string& name);

    // The map of a flat surface of even roughness.
    static TextureRegistry::Image Flat();

    // Reads a texel of a map back: the unit normal and the roughness factor (0.5..1.5).
    static void Read(const TextureRegistry::Image& map, int x, int y, Vec3& normal,
                     float& roughnessFactor);
};

}  // namespace engine
