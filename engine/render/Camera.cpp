#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"

namespace engine {

Camera::Camera() {
    Instances<Camera>::Add(this);
}
Camera::~Camera() {
    Instances<Camera>::Remove(this);
}
const std::vector<Camera*>& Camera::all() {
    return Instances<Camera>::all();
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : all()) {
        if (!c->isActiveAndEnabled() || c->gameObject().isDestroyPending()) continue;
        if (!best || c->depth >= best->depth) best = c;
    }
    return best;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)),
                            std::max(aspect, 0.01f), nearClip, farClip);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Vec3 eye = t.position();
    // The engine's world is left-handed (+X right, +Y up, +Z forward); GL's look-at is
    // right-handed and would put +X on the left, so the view's x is mirrored back. The
    // mirror turns triangle winding round, which the renderer answers with clockwise fronts.
    return glm::scale(Mat4(1), Vec3(-1, 1, 1)) * glm::lookAt(eye, eye + t.forward(), t.up());
}

}  // namespace engine
