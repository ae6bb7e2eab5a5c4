// Her glow: faint and only close by in the dark; her eyes shine back a beam pointed at her face.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "game/characters/GhostGlow.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class GhostGlowTest : public support::EngineFixture {
  protected:
    // Makes a spot light with no rotation set, so its beam runs along +Z for 10 units in a 40
    // degree cone. BeamOn is given just a point and has to find this light in the world itself.
    engine::Light& Torch(const engine::Vec3& at) {
        engine::GameObject& o = engine::CreateGameObject("Torch");
        o.transform().SetPosition(at);  // facing +Z
        auto& l = o.AddComponent<engine::Light>();
        l.type = engine::Light::Type::Spot;
        l.range = 10;
        l.spotAngle = 40;
        return l;
    }
};

TEST_F(GhostGlowTest, EyesCatchABeamOnlyWhenItPointsAtThem) {
    EXPECT_EQ(GhostGlow::BeamOn({0, 0, 5}), 0) << "no light at all";
    engine::Light& torch = Torch({0, 0, 0});
    const float square = GhostGlow::BeamOn({0, 0, 3});
    EXPECT_GT(square, 0.5f);
    EXPECT_GT(square, GhostGlow::BeamOn({0, 0, 8})) << "weaker further down the beam";
    EXPECT_EQ(GhostGlow::BeamOn({0, 0, 11}), 0) << "past its range";
    // 3 to the side and 0.5 ahead is about 80 degrees off the axis: outside the cone, though well
    // within range.
    EXPECT_EQ(GhostGlow::BeamOn({3, 0, 0.5f}), 0) << "beside the cone";
    EXPECT_EQ(GhostGlow::BeamOn({0, 0, -3}), 0) << "behind the torch";
    torch.gameObject().SetActive(false);
    EXPECT_EQ(GhostGlow::BeamOn({0, 0, 3}), 0) << "switched off";
    torch.gameObject().SetActive(true);
    // The torch is active again by now, so the zero at a point that was lit before comes from the
    // light's type.
    torch.type = engine::Light::Type::Point;
    EXPECT_EQ(GhostGlow::BeamOn({0, 0, 3}), 0) << "a lamp is not a beam";
}

TEST_F(GhostGlowTest, TheColdGlowShowsOnlyClose) {
    GhostGlow glow;
    EXPECT_FLOAT_EQ(glow.GlowAt(1), 1);
    EXPECT_FLOAT_EQ(glow.GlowAt(glow.glowFar + 1), 0);
    // Loose bounds halfway through the fade leave the shape of its curve free.
    const float mid = glow.GlowAt((glow.glowNear + glow.glowFar) / 2);
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
}

}  // namespace
}  // namespace game
