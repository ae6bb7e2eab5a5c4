#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// A light at its object's transform. Point lights shine all round up to `range`; spot
// lights (the flashlight) along the object's forward (+Z) in a cone of `spotAngle`; the
// directional light along its forward everywhere (one is used; the brightest). Game code may
// change colour and intensity every frame (flicker); the renderer reads them as it draws.
// Lower quality levels drop the lights that matter least for the camera (far, dim ones).
// Colours are written as they look on screen; intensity is linear (twice the intensity,
// twice the light).
class Light : public Behaviour {
  public:
    enum class Type { Point, Spot, Directional };

    // A setting that says where a lamp's light reaches (its type, its range): it reads as its
    // value, and a new value counts as a change of the lamps (registryVersion).
    template <typename T>
    class Reach {
      public:
        Reach(Light& light, T value) : light_(light), value_(value) {}
        Reach(const Reach&) = delete;
        Reach& operator=(const Reach& other) { return *this = other.value_; }
        Reach& operator=(T value) {
            if (value != value_) {
                value_ = value;
                light_.ReachChanged();
            }
            return *this;
        }
        Reach& operator*=(T factor) { return *this = value_ * factor; }
        Reach& operator+=(T delta) { return *this = value_ + delta; }
        operator T() const { return value_; }
        T value() const { return value_; }

      private:
        Light& light_;
        T value_;
    };

    Light();
    ~Light() override;
    static const std::vector<Light*>& all();
    // Never reused while the game runs, unlike the light's address.
    uint64_t id() const { return id_; }
    // Changes whenever what the lamps light may have changed shape: a light came or went, a
    // point light (a lamp) moved, a light's type or range changed. Colour, intensity and
    // switching on and off do not count (a flickering lamp is read as it is). A reader that
    // keeps the lamps sorted by place (FlashlightHint) compares this one number per frame.
    static uint64_t registryVersion();

    Reach<Type> type{*this, Type::Point};
    Color color{1, 0.9f, 0.75f, 1};
    float intensity = 1;            // multiplies colour  [Limit: >= 0]
    Reach<float> range{*this, 10};  // metres; no light beyond  [Limit: > 0]
    float spotAngle = 45;           // degrees, full cone  [Limit: 1..179]
    // Casts shadows where the quality level affords them: the nearest spot light (the
    // flashlight) and the nearest bulbs. Meshes on the light's own object and its children
    // (the bulb's glass) never shadow it.
    bool shadows = true;

  private:
    void ReachChanged();

    uint64_t id_ = 0;
};

}  // namespace engine
