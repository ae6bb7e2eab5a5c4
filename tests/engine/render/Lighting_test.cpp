#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/SurfaceMaps.h"
#include "engine/render/ToneCurve.h"

namespace engine {
namespace {

TEST(ToneCurveTest, KnownInputsGiveTheCurvesValues) {
    struct Case {
        float in, out;
    };
    // Straight to the knee at 0.55 (the dark and middle tones kept as lit), then
    // 0.55 + 0.45 (1 - e^-((x - 0.55) / 0.45)).
    for (const Case c : {Case{0, 0}, Case{0.18f, 0.18f}, Case{0.55f, 0.55f}, Case{1, 0.8345f},
                         Case{2, 0.9821f}, Case{4, 0.9998f}, Case{-1, 0}})
        EXPECT_NEAR(ToneCurve::Map(c.in), c.out, 1e-3) << c.in;
    // Rises all the way without a kink, never past white: bright bulbs roll off instead of
    // clipping.
    float last = -1, lastSlope = 2;
    for (float x = 0; x < 64; x += 0.01f) {
        const float y = ToneCurve::Map(x);
        const float slope = (ToneCurve::Map(x + 0.001f) - y) / 0.001f;
        EXPECT_GE(y, last) << x;
        EXPECT_LE(y, 1.0f) << x;
        EXPECT_LE(slope, lastSlope + 0.01f) << x;
        last = y;
        lastSlope = slope;
    }
    EXPECT_GT(ToneCurve::Map(64), 0.999f);
    // Gamma after the curve, and its inverse.
    EXPECT_NEAR(ToneCurve::Encode(0.8345f, 2.2f), 0.9211f, 1e-3);
    EXPECT_NEAR(ToneCurve::Decode(ToneCurve::Encode(0.3f, 2.2f)), 0.3f, 1e-5);
    const Vec3 v = ToneCurve::Apply({0.09f, 1, 0}, 2, 2.2f);  // exposure doubles 0.09 to 0.18
    EXPECT_NEAR(v.x, ToneCurve::Encode(0.18f, 2.2f), 1e-4);
    EXPECT_NEAR(v.y, ToneCurve::Encode(ToneCurve::Map(2), 2.2f), 1e-5);
    EXPECT_EQ(v.z, 0);
    // The shaders carry the same constants.
    EXPECT_NE(ToneCurve::Glsl().find("0.5500"), std::string::npos);
    EXPECT_NE(ToneCurve::Glsl().find("0.4500"), std::string::npos);
}

TEST(FrustumTest, KeepsWhatTheViewMaySeeAndDropsTheRest) {
    // Looking down -Z from the origin, 90 degrees, 0.1 to 50 m.
    const Frustum f(glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 50.0f));
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    };
    for (const Case c : {Case{{0, 0, -10}, 1, true}, Case{{0, 0, 10}, 1, false},
                         Case{{0, 0, 1}, 1.5f, true},  // reaches past the near plane
                         Case{{20, 0, -10}, 1, false}, Case{{10.5f, 0, -10}, 1, true},
                         Case{{0, 0, -60}, 5, false}, Case{{0, 0, -54}, 5, true}}) {
        EXPECT_EQ(f.Sees(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.z;
        const Bounds box{c.centre - Vec3(c.radius), c.centre + Vec3(c.radius)};
        EXPECT_EQ(f.Sees(box), c.seen) << c.centre.x << " " << c.centre.z;
    }
    // A long wall crossing the whole view is kept though its middle is all that shows.
    EXPECT_TRUE(f.Sees(Bounds{{-100, -1, -5}, {100, 1, -4.8f}}));
}

TEST(BoundsTest, PlacedBoxesAndReach) {
    const Bounds unit{Vec3(-0.5f), Vec3(0.5f)};
    Mat4 m = glm::translate(Mat4(1), Vec3(10, 0, 0));
    m = glm::rotate(m, glm::radians(45.0f), Vec3(0, 1, 0));
    m = glm::scale(m, Vec3(2, 1, 1));
    const Bounds b = Bounds::Transformed(unit, m);
    // A 2 x 1 box turned 45 degrees reaches (2 + 1) / 2 / sqrt(2) = 1.06 each way in x and z.
    EXPECT_NEAR(b.max.x - 10, 1.0607f, 1e-3);
    EXPECT_NEAR(b.min.z, -1.0607f, 1e-3);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-5);
    EXPECT_TRUE(b.Touches({12, 0, 0}, 1));
    EXPECT_FALSE(b.Touches({13, 0, 0}, 1));
    EXPECT_TRUE(b.Intersects(Bounds{{11, 0, 0}, {12, 1, 1}}));
    EXPECT_FALSE(b.Intersects(Bounds{{11.1f, 0, 0}, {12, 1, 1}}));
}

TEST(SurfaceMapsTest, PaintedReliefBecomesSlopesAndWear) {
    // A picture dark on its left half, light on its right: one rising edge in the middle and
    // one falling edge where it wraps round.
    TextureRegistry::Image p;
    p.width = 8;
    p.height = 4;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t v = x < 4 ? 60 : 200;
            p.rgba.insert(p.rgba.end(), {v, v, v, 255});
        }
    const TextureRegistry::Image map = SurfaceMaps::FromPicture(p, {});
    ASSERT_EQ(map.width, 8);
    ASSERT_EQ(map.height, 4);
    Vec3 n;
    float rough = 0;
    // Where the height rises along u the surface leans back against u.
    SurfaceMaps::Read(map, 4, 1, n, rough);
    EXPECT_LT(n.x, -0.3f);
    EXPECT_NEAR(n.y, 0, 0.02f);
    SurfaceMaps::Read(map, 0, 1, n, rough);  // the wrap: falling
    EXPECT_GT(n.x, 0.3f);
    // Flat inside each half; the dark half rougher than the light one.
    float darkRough = 0, lightRough = 0;
    SurfaceMaps::Read(map, 2, 2, n, darkRough);
    EXPECT_NEAR(n.z, 1, 0.01f);
    SurfaceMaps::Read(map, 6, 2, n, lightRough);
    EXPECT_NEAR(n.z, 1, 0.01f);
    EXPECT_GT(darkRough, 1.05f);
    EXPECT_LT(lightRough, 0.95f);
    // No relief asked for: flat everywhere.
    SurfaceMaps::Options flat;
    flat.bumpiness = 0;
    flat.roughnessVariation = 0;
    const TextureRegistry::Image none = SurfaceMaps::FromPicture(p, flat);
    SurfaceMaps::Read(none, 4, 1, n, rough);
    EXPECT_NEAR(n.z, 1, 0.01f);
    EXPECT_NEAR(rough, 1, 0.01f);
    // A picture whose pixels do not match its size gives the flat map, not a crash.
    p.rgba.pop_back();
    EXPECT_EQ(SurfaceMaps::FromPicture(p, {}).width, 1);
}

}  // namespace
}  // namespace engine
