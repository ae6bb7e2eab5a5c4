// What the renderer holds on the GPU: textures, render targets, vertex and index buffers and
// shader programs, counted where they are made and deleted, as the `render` query reports
// them. A real window (run under xvfb-run, or with SDL_VIDEODRIVER=offscreen).

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GpuMemory.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Each test gets its own engine with a real 320x180 window. The counts in GpuMemory are static and
// outlive the engine, so the tests compare against a value taken after SetUp, except the last one,
// which expects zero.
class GpuMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>(EngineConfig{});
        Display::Options o;
        o.vsync = false;
        o.width = 320;
        o.height = 180;
        Display::Configure(o);
        ASSERT_TRUE(engine_->OpenDisplay()) << Display::lastError();
        Automation::RegisterEngineCommands();
        GameObject& cam = CreateGameObject("MainCamera");
        cam.transform().SetPosition({0, 1, -5});
        cam.AddComponent<Camera>();
        // Whatever these first frames create is already in the counts when a test takes its
        // starting value, so later differences come from the test's own steps.
        Frames(2);
    }
    // Resetting an already empty pointer does nothing, so a test may destroy the engine itself.
    void TearDown() override { engine_.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }
    // The lookup result is dereferenced unchecked, so the query must already be registered. A
    // reported error fails the test without stopping it.
    int64_t Render(const std::string& field) {
        std::string error;
        const EventValue v = (*Automation::FindQuery("render"))(field, error);
        EXPECT_TRUE(error.empty()) << error;
        return v.asInt();
    }
    std::unique_ptr<Engine> engine_;
};

TEST(GpuMemoryBytes, AnImageCountsItsMipChainFacesAndSamples) {
    EXPECT_EQ(GpuMemory::ImageBytes(64, 32, 4), 64 * 32 * 4);
    // 64x32, 32x16, 16x8, 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(GpuMemory::ImageBytes(64, 32, 4, true), (2048 + 512 + 128 + 32 + 8 + 2 + 1) * 4);
    // Halving 3x1 gives 1x1, because a side never drops below one: 3 + 1 pixels, 16 bytes.
    EXPECT_EQ(GpuMemory::ImageBytes(3, 1, 4, true), (3 + 1) * 4);  // odd sizes round down
    EXPECT_EQ(GpuMemory::ImageBytes(512, 512, 4, false, 6), 512 * 512 * 4 * 6);  // a cube map
    // Four samples multiply the size: 100 * 50 * 8 * 4 = 160000 bytes.
    EXPECT_EQ(GpuMemory::ImageBytes(100, 50, 8, false, 1, 4), 100 * 50 * 8 * 4);
}

TEST_F(GpuMemoryTest, ATextureMovesTheCountByItsBytesAndBack) {
    const int64_t before = GpuMemory::textureBytes();
    EXPECT_GT(before, 0) << "the scene's targets and the cache's white texture";
    EXPECT_EQ(Render("textureBytes"), before);

    std::vector<uint8_t> rgba(64 * 32 * 4, 200);
    // Name 0 asks for a new texture, whose name is returned. With its mip chain it holds 2731
    // pixels, or 10924 bytes.
    unsigned t = TextureCache::Upload(0, rgba.data(), 64, 32, true, true);
    EXPECT_EQ(GpuMemory::textureBytes() - before, (2048 + 512 + 128 + 32 + 8 + 2 + 1) * 4);
    // Uploading again into the same texture replaces its size.
    TextureCache::Upload(t, rgba.data(), 16, 16, false, false);
    // Only the 1024 bytes of the new image remain; adding instead of replacing would give 11948.
    EXPECT_EQ(GpuMemory::textureBytes() - before, 16 * 16 * 4);
    Frames(1);
    EXPECT_EQ(Render("textureBytes") - before, 16 * 16 * 4);

    // The name is passed by address because the call sets it to zero, which makes the repeated
    // delete below harmless.
    GpuMemory::DeleteTextures(1, &t);
    EXPECT_EQ(t, 0u);
    EXPECT_EQ(GpuMemory::textureBytes(), before);
    GpuMemory::DeleteTextures(1, &t);  // a zero name is no texture
    EXPECT_EQ(GpuMemory::textureBytes(), before);
}

TEST_F(GpuMemoryTest, AStaticMeshMovesTheCountByItsBuffersAndBack) {
    const int64_t before = Render("meshBytes");
    EXPECT_GT(before, 0) << "the unit shapes and the screen's quad";
    GameObject& box = CreateGameObject("Box");
    MeshRenderer& r = box.AddComponent<MeshRenderer>();
    r.SetStatic(true);
    Frames(1);
    // The scene's batch (vertices, indices) and the shadows' chunk (loose corners, indices).
    const MeshData unit = MeshBuilder::Build(MeshRenderer::Shape::Box);
    const int64_t corners = static_cast<int64_t>(unit.indices.size());
    // The batch shares vertices between triangles and has one 32-bit index per corner.
    const int64_t batch = static_cast<int64_t>(unit.vertices.size() * sizeof(MeshVertex)) +
                          corners * static_cast<int64_t>(sizeof(uint32_t));
    // The shadow chunk shares nothing: every corner has its own position as well as an index, so
    // both parts scale with the index count.
    const int64_t chunk = corners * static_cast<int64_t>(sizeof(Vec3) + sizeof(uint32_t));
    EXPECT_EQ(Render("meshBytes") - before, batch + chunk);

    Destroy(box);
    // The buffers need not go at the moment of Destroy, but the count must be back after these two
    // frames.
    Frames(2);
    EXPECT_EQ(Render("meshBytes"), before);
}

TEST_F(GpuMemoryTest, ProgramsAreCountedWhileTheyLive) {
    const int before = GpuMemory::programs();
    EXPECT_GT(before, 0);
    EXPECT_EQ(Render("shaderPrograms"), before);
    {
        // The inner scope ends the program's life before the last check, so its destructor must
        // lower the count.
        GLProgram p;
        std::string error;
        const char* vs = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
        const char* fs =
            "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = "
            "vec4(1.0); }\n";
        ASSERT_TRUE(p.Build(vs, fs, engine_->display()->desktopGL(), error)) << error;
        EXPECT_EQ(GpuMemory::programs(), before + 1);
        ASSERT_TRUE(p.Build(vs, fs, engine_->display()->desktopGL(), error)) << error;
        EXPECT_EQ(GpuMemory::programs(), before + 1) << "built again: the old one goes";
    }
    EXPECT_EQ(GpuMemory::programs(), before);
}

TEST_F(GpuMemoryTest, ClosingTheWindowGivesEverythingBack) {
    Frames(1);
    engine_.reset();
    // These are absolute zeros, so anything an earlier test in the same process left counted would
    // fail here too.
    EXPECT_EQ(GpuMemory::textureBytes(), 0);
    EXPECT_EQ(GpuMemory::meshBytes(), 0);
    EXPECT_EQ(GpuMemory::programs(), 0);
}

}  // namespace
}  // namespace engine
