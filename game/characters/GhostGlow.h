#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

// How the ghost girl shows in the dark: a faint cold glow on her skin and dress that only a
// player close to her sees (and that gives way when a beam falls on her), and eyes that catch
// a beam of light pointed at her face and shine it back. Drives the emissive colours of the
// SkinnedMeshRenderer on its object; the light itself (the flashlight on her skin, the stains on
// the dress) is the renderer's.
class GhostGlow : public engine::Script {
  public:
    std::string skinMaterial = "Skin";
    std::string dressMaterial = "Dress";
    std::string eyeMaterial = "Eyes";
    engine::Color coldGlow{0.2f, 0.26f, 0.36f, 1};  // at full strength, within glowNear
    float glowNear = 1.5f;                          // metres from the camera: full glow
    float glowFar = 6;                              // metres: no glow
    engine::Color eyeColor{0.55f, 0.72f, 1, 1};
    float eyeDark = 0.2f;      // share of eyeColor with no light on her face
    float eyeInBeam = 2.2f;    // share of eyeColor in the middle of a beam
    float headHeight = 1.45f;  // metres above her origin, where the eyes are

    // 0..1: how squarely the strongest spot light shines on her face, with its fall-off.
    static float BeamOn(const engine::Vec3& point);
    // 0..1: the close-range glow for a viewer this far away.
    float GlowAt(float distance) const;

    void LateUpdate() override;
};

}  // namespace game
