#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// A view of the world from its object's transform, looking along forward (+Z). The window
// draws through the active, enabled camera of the highest depth (equal depths: the newest),
// so a cut-scene camera with a higher depth takes over while it is switched on.
class Camera : public Behaviour {
  public:
    Camera();
    ~Camera() override;
    static const std::vector<Camera*>& all();
    // The camera the window draws through, or null.
    static Camera* main();

    float fieldOfView = 60;  // vertical, degrees  [Limit: 1..179]
    float nearClip = 0.05f;  // metres
    float farClip = 100;     // metres
    int depth = 0;
    Color clearColor{0, 0, 0, 1};

    // Projection for a view of this aspect (width / height), GL clip conventions.
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewMatrix() const;
};

}  // namespace engine
