#pragma once

#include <string>

namespace engine {

// What each of the six graphics quality levels (Platform::qualityLevel, 0..5) draws, and the
// budget it is held to. Lower levels render the world at a fraction of the window's
// resolution, light it with fewer of the nearest lights and skip the costlier effects; the
// lowest draws no shadow maps at all. The README shows this table.
struct QualityLevel {
    enum class AntiAliasing { None, Fxaa, Msaa };

    std::string name;
    float resolutionScale = 1;  // of the window's pixels  [Limit: 0.5..1]
    int maxLights = 8;          // point and spot lights per frame  [Limit: 1..8]
    // The flashlight's (nearest spot light's) shadow map, pixels a side; 0: no shadow.
    int spotShadowSize = 1024;
    // How many of the nearest ceiling bulbs (point lights) cast shadows, and their cube maps'
    // size, pixels a face. A bulb's map is drawn again only when something near it moves.
    int bulbShadows = 2;  // [Limit: 0..2]
    int bulbShadowSize = 256;
    int shadowUpdates = 1;    // bulb maps that may be drawn again in one frame  [Limit: >= 1]
    int pcfTaps = 4;          // filtered lookups a shadow test takes: 1, 4 or 9
    bool surfaceMaps = true;  // normal and roughness maps
    bool specular = true;     // highlights (GGX); off: diffuse only
    bool hdr = true;          // a floating-point scene, tone mapped after; off: mapped as it is lit
    bool bloom = false;       // glow round bulbs and the flashlight's hot spot
    AntiAliasing antiAliasing = AntiAliasing::None;
    bool postEffects = true;  // vignette and colour grading (when switched on)
    bool filmGrain = true;    // grain on top of them
    int maxDrawCalls = 100;   // the budget the level is held to, every pass included

    // Shadow maps a frame may render at most: the flashlight's and the bulbs' updates.
    int maxShadowMaps() const {
        return (spotShadowSize > 0 ? 1 : 0) + (bulbShadows > 0 ? shadowUpdates : 0);
    }

    // The level's settings; out-of-range levels are clamped.
    static const QualityLevel& For(int level);
};

}  // namespace engine
