#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// A light at its object's transform. Point lights shine all round up to `range`; spot
// lights (the flashlight) along the object's forward (+Z) in a cone of `spotAngle`; the
// directional light along its forward everywhere (one is used; the brightest). Game code may
// change colour and intensity every frame (flicker); the renderer reads them as it draws.
// Lower quality levels drop the lights that matter least for the camera (far, dim ones).
class Light : public Behaviour {
  public:
    enum class Type { Point, Spot, Directional };

    Light();
    ~Light() override;
    static const std::vector<Light*>& all();

    Type type = Type::Point;
    Color color{1, 0.9f, 0.75f, 1};
    float intensity = 1;   // multiplies colour  [Limit: >= 0]
    float range = 10;      // metres; no light beyond  [Limit: > 0]
    float spotAngle = 45;  // degrees, full cone  [Limit: 1..179]
};

}  // namespace engine
