// Painted textures are painted when first asked for, once, with the pixels their painter gives.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/TextureRegistry.h"

namespace {

using engine::TextureRegistry;

// Checks that a painter is only recorded by Paint, runs on the first Find and is dropped
// afterwards, and that Register under the same name takes its place. The registry is static state
// shared by both tests, so the fixture clears it after each one; textures would otherwise carry
// over.
class TextureRegistryTest : public ::testing::Test {
  protected:
    void TearDown() override { TextureRegistry::Clear(); }
};

TEST_F(TextureRegistryTest, APaintedTextureIsPaintedOnFirstUseOnly) {
    // Shared rather than a plain int, so that its use count also tells whether the registry still
    // holds a copy of the painter.
    auto calls = std::make_shared<int>(0);
    const uint64_t before = TextureRegistry::version();
    TextureRegistry::Paint("test/ramp", 4, 2, [calls](int x, int y) {
        ++*calls;
        // Dividing by 3, the last column, spreads red over 0 to 1: column 1 gives 1/3, stored as
        // 255 / 3 = 85.
        return engine::Color{static_cast<float>(x) / 3, static_cast<float>(y), 2.0f, -1.0f};
    });
    EXPECT_TRUE(TextureRegistry::Has("test/ramp"));
    EXPECT_GT(TextureRegistry::version(), before);
    EXPECT_EQ(*calls, 0) << "nothing is painted before it is asked for";

    const TextureRegistry::Image* image = TextureRegistry::Find("test/ramp");
    ASSERT_NE(image, nullptr);
    // One call for each pixel: 4 * 2 = 8.
    EXPECT_EQ(*calls, 8);
    ASSERT_EQ(image->width, 4);
    ASSERT_EQ(image->height, 2);
    ASSERT_EQ(image->rgba.size(), 32u);
    // Column 3 of row 1: red 1, green 1, blue above 1 and alpha below 0 held to the range.
    const uint8_t* px = &image->rgba[(1 * 4 + 3) * 4];
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[3], 0);
    EXPECT_EQ(image->rgba[(0 * 4 + 1) * 4], 85);  // column 1 of row 0: a third red

    EXPECT_EQ(TextureRegistry::Find("test/ramp"), image);
    EXPECT_EQ(*calls, 8) << "painted once";
    EXPECT_EQ(calls.use_count(), 1) << "the painter is let go once it has painted";
}

TEST_F(TextureRegistryTest, ARegisteredPictureReplacesAPainterNotYetUsed) {
    bool painted = false;
    TextureRegistry::Paint("test/swap", 2, 2, [&painted](int, int) {
        painted = true;
        return engine::Color{1, 1, 1, 1};
    });
    TextureRegistry::Image picture;
    picture.width = picture.height = 1;
    picture.rgba = {1, 2, 3, 4};
    TextureRegistry::Register("test/swap", picture);
    const TextureRegistry::Image* image = TextureRegistry::Find("test/swap");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rgba, picture.rgba);
    // Checked after Find, the call that would have run the painter had it still been registered.
    EXPECT_FALSE(painted);
    EXPECT_EQ(TextureRegistry::Find("test/missing"), nullptr);
}

}  // namespace
