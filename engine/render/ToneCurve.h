#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// The filmic tone curve that takes the scene's linear light, of any brightness, to the
// display's 0..1: straight through the dark and middle tones, so a dim room shows as it is lit
// (a film toe would crush the houses' faint fill to black on a phone in daylight), then a
// shoulder that rolls the bright bulbs and the flashlight's hot spot off towards white instead
// of clipping them. Gamma encoding comes after it. The shaders use the same curve (Glsl()), so
// what is computed here is what the screen shows.
class ToneCurve {
  public:
    // Linear light (>= 0) to linear display light in [0, 1).
    static float Map(float x);
    // Linear display light to the value sent to the screen, for a display of `gamma`.
    static float Encode(float linear, float gamma);
    // The whole way from scene light to a screen value: exposure, curve, gamma.
    static Vec3 Apply(const Vec3& light, float exposure, float gamma);
    // The inverse of Encode: a screen value (a colour as authored) back to linear light.
    static float Decode(float value, float gamma = 2.2f);

    // GLSL functions `vec3 ToneMap(vec3 x)` and `vec3 Encode(vec3 c, float gamma)`.
    static const std::string& Glsl();
};

}  // namespace engine
