/*
 * Sets the emissive colours of the ghost's skin, dress and eyes each frame from two inputs: how
 * far the main camera is from her head, and how strongly spot lights fall on her. GlowAt and
 * BeamOn turn these into weights, which LateUpdate combines and writes to the renderer. No state
 * is carried from one frame to the next.
 */
#include "game/characters/GhostGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

namespace {
// Eases from 0 at a to 1 at b and holds those values outside. The bounds must differ, because
// their gap is the divisor.
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

float GhostGlow::BeamOn(const engine::Vec3& point) {
    float best = 0;
    for (const engine::Light* l : engine::Light::all()) {
        if (l->type != engine::Light::Type::Spot || !l->isActiveAndEnabled() ||
            l->gameObject().isDestroyPending() || l->intensity <= 0)
            continue;
        const engine::Vec3 from = l->transform().position();
        const float d = engine::math::Distance(from, point);
        if (d >= l->range || d < 1e-4f) continue;
        const float c =
            glm::dot((point - from) / d, engine::math::Normalized(l->transform().forward()));
        // Cosines grow towards the axis, so the ramp starts at the cone's edge. A 60 degree spot
        // starts at 0.866 and is full from about 0.946, some 19 degrees off the axis.
        const float outer = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
        const float cone = Smooth(outer, outer + (1 - outer) * 0.6f, c);
        const float reach = 1 - d / l->range;
        best = std::max(best, cone * reach * std::min(1.0f, l->intensity));
    }
    return best;
}

float GhostGlow::GlowAt(float distance) const {
    return 1 - Smooth(glowNear, glowFar, distance);
}

void GhostGlow::LateUpdate() {
    auto* figure = gameObject().GetComponent<engine::SkinnedMeshRenderer>();
    if (!figure) return;
    const engine::Vec3 head = transform().position() + transform().up() * headHeight;
    const engine::Camera* cam = engine::Camera::main();
    const float glow = cam ? GlowAt(engine::math::Distance(cam->transform().position(), head)) : 0;
    // A beam on her shows her as she is: the glow gives way to the light on her skin and dress.
    const float lit = BeamOn(transform().position() + transform().up() * (headHeight * 0.6f));
    const engine::Color cold = coldGlow * (glow * (1 - lit));
    figure->SetEmissive(skinMaterial, cold);
    figure->SetEmissive(dressMaterial, cold * 0.7f);
    // With the default shares, half a beam gives 0.2 + 2 * 0.5 = 1.2.
    const float eyes = eyeDark + (eyeInBeam - eyeDark) * BeamOn(head);
    figure->SetEmissive(eyeMaterial, eyeColor * eyes);
}

}  // namespace game
