#pragma once

#include <string>

namespace engine {

// What each of the six graphics quality levels (Platform::qualityLevel, 0..5) draws. Lower
// levels render the world at a fraction of the window's resolution, light it with fewer of
// the nearest lights and skip the costlier effects.
struct QualityLevel {
    std::string name;
    float resolutionScale = 1;  // of the window's pixels, 0.5..1
    int maxLights = 8;          // point and spot lights per frame  [Limit: 1..8]
    bool postEffects = true;    // vignette and colour grading (when switched on)
    bool filmGrain = true;      // grain on top of them
    bool specular = true;       // highlights on wet walls and floors

    // The level's settings; out-of-range levels are clamped.
    static const QualityLevel& For(int level);
};

}  // namespace engine
