#pragma once

#include "engine/core/Math.h"

namespace engine {

// The scene-wide look: ambient light, fog and the post-processing pass (vignette, film grain,
// colour grading). The game sets them; the window reads them every frame. Headless runs keep
// the values and draw nothing.
class RenderSettings {
  public:
    static Color ambientLight();  // default a faint cold blue: a dark house
    static void SetAmbientLight(Color c);

    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);
    static float fogDensity();  // exponential-squared fog, per metre  [Limit: >= 0]
    static void SetFogDensity(float d);

    // The post-processing switch (the settings screen's toggle). On by default.
    static bool postProcessing();
    static void SetPostProcessing(bool on);

    static void Reset();
};

}  // namespace engine
