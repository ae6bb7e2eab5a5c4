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

    // The scene is lit in linear light of any brightness, then a filmic tone curve maps it to
    // the screen and the display's gamma encodes it. Exposure scales the light before the
    // curve; the defaults keep the houses as bright as they were authored.
    static float exposure();  // [Limit: > 0]
    static void SetExposure(float e);
    // The gamma after the tone curve, which the brightness setting drives: higher lifts the
    // shadows, lower deepens them. Default 2.2, a phone screen's.  [Limit: 1..4]
    static float displayGamma();
    static void SetDisplayGamma(float g);
    // How brightly an emissive colour of 1 glows (bulbs, eyes, screens), in the units of the
    // lights' intensity.  [Limit: >= 0]
    static float emissiveIntensity();
    static void SetEmissiveIntensity(float i);

    // The world's resolution as a fraction of the window's, 0.5..1; 0 (the default) leaves it
    // to the quality level. The UI is always drawn at the window's own resolution.
    static float renderScale();
    static void SetRenderScale(float scale);

    static void Reset();
};

}  // namespace engine
