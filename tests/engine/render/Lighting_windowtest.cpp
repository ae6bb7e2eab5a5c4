// The lighting seen on screen: shadows, the tone curve, the quality levels' budgets. They open
// a real window (run under xvfb-run, or with SDL_VIDEODRIVER=offscreen) and read pixels back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/FramebufferCheck.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/QualityLevel.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTestRoom.h"
#include "engine/render/ShadowTestRoom.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/ToneCurve.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

class LightingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>(EngineConfig{});
        Display::Options o;
        o.vsync = false;
        o.width = 640;
        o.height = 360;
        Display::Configure(o);
        ASSERT_TRUE(engine_->OpenDisplay()) << Display::lastError();
        Automation::RegisterEngineCommands();
    }
    void TearDown() override {
        engine_.reset();
        Platform::SetQualityLevel(3);
    }
    Display& display() { return *engine_->display(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }
    void Capture() {
        std::string error;
        ASSERT_TRUE(display().ReadPixels(error, pixels_, width_, height_)) << error;
    }
    // The brightness (r + g + b) of the pixel where a world point shows, from a drawn frame.
    int At(const Vec3& world) const {
        Camera* cam = Camera::main();
        const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
        const Vec4 clip = cam->ProjectionMatrix(aspect) * cam->ViewMatrix() * Vec4(world, 1);
        const int x =
            static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width_));
        const int y =
            static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height_));
        EXPECT_TRUE(x >= 0 && x < width_ && y >= 0 && y < height_) << "off screen";
        const size_t i =
            (static_cast<size_t>(std::clamp(y, 0, height_ - 1)) * static_cast<size_t>(width_) +
             static_cast<size_t>(std::clamp(x, 0, width_ - 1))) *
            4;
        return pixels_[i] + pixels_[i + 1] + pixels_[i + 2];
    }
    EventValue Render(const std::string& field) {
        std::string error;
        const EventValue v = (*Automation::FindQuery("render"))(field, error);
        EXPECT_TRUE(error.empty()) << error;
        return v;
    }
    GameObject& Find(const std::string& name) {
        std::string error;
        GameObject* o = Automation::Resolve(name, error);
        EXPECT_NE(o, nullptr) << error;
        return *o;
    }

    std::unique_ptr<Engine> engine_;
    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
};

// Points on the wall: where the box's shadow falls (its middle, and just inside its edge),
// and beside it (just outside the edge, and well clear). The box's shadow on the wall is
// 1.34 m across (its front face, seen from the light, scaled by 4.9 / 2.2).
struct WallPoints {
    static constexpr float y = ShadowTestRoom::kLightY, z = ShadowTestRoom::kWallZ - 0.01f;
    Vec3 behind{0, y, z}, insideEdge{0.5f, y, z}, outsideEdge{0.85f, y, z}, beside{1.4f, y, z};
};

TEST_F(LightingTest, BoxShadowsTheWallBehindItOnlyWhileItStandsThere) {
    RenderSettings::SetPostProcessing(false);  // no grain: frames compare exactly
    Instantiate(*Resources::Load(ShadowTestRoom::kName));
    Light& spot = *Find("ShadowSpot").GetComponent<Light>();
    Light& bulb = *Find("ShadowBulb").GetComponent<Light>();
    GameObject& box = Find("ShadowBox");
    const WallPoints w;
    struct Case {
        const char* what;
        int quality;
        bool bulb;
    };
    for (const Case c :
         {Case{"flashlight, default quality", 3, false},
          Case{"flashlight, highest quality", 5, false}, Case{"bulb, default quality", 3, true},
          Case{"bulb, highest quality", 5, true}}) {
        Platform::SetQualityLevel(c.quality);
        spot.gameObject().SetActive(!c.bulb);
        bulb.gameObject().SetActive(c.bulb);
        Light& light = c.bulb ? bulb : spot;
        // The reference: the same frame with the light casting no shadows at all.
        struct Shot {
            int behind, insideEdge, outsideEdge, beside;
        };
        auto shoot = [&](bool boxThere, bool shadows) {
            box.SetActive(boxThere);
            light.shadows = shadows;
            Frames(2);
            Capture();
            return Shot{At(w.behind), At(w.insideEdge), At(w.outsideEdge), At(w.beside)};
        };
        const Shot plain = shoot(false, false), bare = shoot(false, true),
                   boxed = shoot(true, true);
        SCOPED_TRACE(c.what);
        // Without the box the shadows take nothing away: no acne anywhere on the wall.
        EXPECT_NEAR(bare.behind, plain.behind, 6);
        EXPECT_NEAR(bare.insideEdge, plain.insideEdge, 6);
        EXPECT_NEAR(bare.beside, plain.beside, 6);
        ASSERT_GT(plain.behind, 150) << "the wall is lit";
        // With it, the wall behind goes dark and the wall beside stays lit; the edge lies
        // where the box's outline falls, so the shadow neither floats nor spreads.
        EXPECT_LT(boxed.behind, plain.behind / 4);
        EXPECT_LT(boxed.insideEdge, plain.insideEdge / 3);
        EXPECT_NEAR(boxed.outsideEdge, plain.outsideEdge, 12);
        EXPECT_NEAR(boxed.beside, plain.beside, 6);
        EXPECT_GT(boxed.beside, boxed.behind * 3);
    }
    // The lowest level draws no shadow maps: the box's place on the wall stays lit.
    Platform::SetQualityLevel(0);
    spot.gameObject().SetActive(true);
    bulb.gameObject().SetActive(false);
    spot.shadows = true;
    box.SetActive(true);
    Frames(2);
    Capture();
    EXPECT_EQ(Render("shadowMaps").asInt(), 0);
    EXPECT_GT(At(w.behind), At(w.beside) / 2);
}

// A skinned figure casts its shadow too, into the flashlight's map and a bulb's, and a bulb
// sees her move when only her pose changes.
TEST_F(LightingTest, SkinnedFigureCastsShadows) {
    const std::string models = Model::directory();
    Model::SetDirectory(std::string(HH_SOURCE_DIR) + "/content/assets/models");
    Platform::SetQualityLevel(3);
    RenderSettings::SetPostProcessing(false);
    Instantiate(*Resources::Load(ShadowTestRoom::kName));
    Find("ShadowBox").SetActive(false);
    GameObject& girl = CreateGameObject("Girl");
    girl.transform().SetPosition({0, 0, ShadowTestRoom::kBoxZ});
    auto controller = std::make_shared<AnimatorController>("Girl");
    controller->AddState({"idle", 4.0f});
    girl.AddComponent<Animator>(controller);
    girl.AddComponent<SkinnedMeshRenderer>().model = "ghost_girl";
    // Her chest, 1.1 m up, seen from the light at 1.2 m, falls on the wall at about 1 m.
    const Vec3 behind{0, 1.0f, ShadowTestRoom::kWallZ - 0.01f};
    for (const char* light : {"ShadowSpot", "ShadowBulb"}) {
        SCOPED_TRACE(light);
        Find("ShadowSpot").SetActive(std::string(light) == "ShadowSpot");
        Find("ShadowBulb").SetActive(std::string(light) == "ShadowBulb");
        girl.SetActive(false);
        Frames(2);
        Capture();
        const int lit = At(behind);
        girl.SetActive(true);
        Frames(2);
        Capture();
        EXPECT_LT(At(behind), lit / 3);
    }
    // Standing in her idle, she sways: the bulb's map follows her.
    Frames(3);
    EXPECT_EQ(Render("shadowMaps").asInt(), 1);
    Model::SetDirectory(models);
}

TEST_F(LightingTest, BulbShadowIsDrawnAgainOnlyWhenSomethingNearItMoves) {
    Platform::SetQualityLevel(3);
    Instantiate(*Resources::Load(ShadowTestRoom::kName));
    Find("ShadowSpot").SetActive(false);
    Find("ShadowBulb").SetActive(true);
    GameObject& box = Find("ShadowBox");
    // Something beyond the bulb's 10 m reach.
    GameObject& far = CreateGameObject("FarProp");
    far.transform().SetPosition({0, 1, 30});
    far.AddComponent<MeshRenderer>();

    Frames(1);
    EXPECT_EQ(Render("shadowMaps").asInt(), 1) << "a new bulb's map is drawn";
    Frames(1);
    EXPECT_EQ(Render("shadowMaps").asInt(), 0) << "nothing moved";
    box.transform().SetPosition(box.transform().position() + Vec3(0.1f, 0, 0));
    Frames(1);
    EXPECT_EQ(Render("shadowMaps").asInt(), 1) << "the box moved";
    Frames(1);
    EXPECT_EQ(Render("shadowMaps").asInt(), 0);
    far.transform().SetPosition({1, 1, 30});
    Frames(1);
    EXPECT_EQ(Render("shadowMaps").asInt(), 0) << "what moved is out of the bulb's reach";
    Find("ShadowBulb").transform().SetPosition({0.2f, 1.2f, -1});
    Frames(1);
    EXPECT_EQ(Render("shadowMaps").asInt(), 1) << "the bulb itself moved";
}

// A colour that glows shows on screen as the tone curve says: exposure, curve and gamma,
// whether the scene is drawn in floating point (default quality) or mapped as it is lit
// (the lowest).
TEST_F(LightingTest, ScreenShowsTheToneCurvesValue) {
    RenderSettings::SetPostProcessing(false);  // no grading, vignette or grain
    RenderSettings::SetFog(false);
    GameObject& cam = CreateGameObject("Cam");
    cam.AddComponent<Camera>();
    GameObject& panel = CreateGameObject("Panel");
    panel.transform().SetPosition({0, 0, 2});
    panel.transform().SetLocalScale({8, 8, 1});
    MeshRenderer& r = panel.AddComponent<MeshRenderer>();
    r.shape = MeshRenderer::Shape::Quad;
    r.material.color = {0, 0, 0, 1};
    struct Case {
        float emissive, exposure, gamma;
    };
    for (int quality : {3, 0}) {
        Platform::SetQualityLevel(quality);
        for (const Case c : {Case{0.05f, 1, 2.2f}, Case{0.3f, 1, 2.2f}, Case{0.6f, 1, 2.2f},
                             Case{1.0f, 1, 2.2f}, Case{0.3f, 2.5f, 2.2f}, Case{0.3f, 1, 1.8f}}) {
            r.material.emissive = {c.emissive, c.emissive, c.emissive, 1};
            RenderSettings::SetExposure(c.exposure);
            RenderSettings::SetDisplayGamma(c.gamma);
            Frames(1);
            Capture();
            const float light = ToneCurve::Decode(c.emissive) * RenderSettings::emissiveIntensity();
            const float want = 255 * ToneCurve::Apply(Vec3(light), c.exposure, c.gamma).x;
            const size_t mid = (static_cast<size_t>(height_ / 2) * static_cast<size_t>(width_) +
                                static_cast<size_t>(width_ / 2)) *
                               4;
            EXPECT_NEAR(pixels_[mid], want, 2.5)
                << "quality " << quality << " emissive " << c.emissive << " exposure " << c.exposure
                << " gamma " << c.gamma;
        }
    }
}

// A GPU that cannot draw into the offscreen targets (the scene's colour buffers, bloom, the
// shadow maps) still shows the lit room, straight into the window and unshadowed, and the log
// says why; it does not draw a black screen.
TEST_F(LightingTest, TargetsTheGpuCannotDrawIntoFallBackToThePlainPicture) {
    std::vector<std::string> events;
    EventStream::SetObserver(
        [](const std::string& line, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(line);
        },
        &events);
    Instantiate(*Resources::Load(ShadowTestRoom::kName));
    Find("ShadowBox").SetActive(false);
    Find("ShadowBulb").SetActive(true);
    const WallPoints w;
    Platform::SetQualityLevel(5);  // every target: multisampled float colour, bloom, both maps
    Frames(2);
    Capture();
    const int lit = At(w.behind);
    ASSERT_GT(lit, 150) << "the wall is lit";

    // A display opened afresh on such a GPU.
    engine_.reset();
    FramebufferCheck::SetFailAll(true);
    SetUp();
    Instantiate(*Resources::Load(ShadowTestRoom::kName));
    Find("ShadowBox").SetActive(false);
    Find("ShadowBulb").SetActive(true);
    Platform::SetQualityLevel(5);
    Frames(3);
    Capture();
    FramebufferCheck::SetFailAll(false);
    EventStream::SetObserver(nullptr, nullptr);
    EXPECT_GT(At(w.behind), lit / 3) << "the wall still shows lit";
    EXPECT_EQ(Render("shadowMaps").asInt(), 0);
    EXPECT_FALSE(Render("hdr").asBool());
    auto logged = [&](const std::string& what) {
        return std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            return e.find("\"error\"") != std::string::npos && e.find(what) != std::string::npos;
        });
    };
    EXPECT_EQ(logged("the scene's colour buffer"), 1);
    EXPECT_EQ(logged("the flashlight's shadow map"), 1);
    EXPECT_EQ(logged("a lamp's shadow map"), 1);
}

// Every level keeps to its budget in the lit room, as the `render` query reports it.
TEST_F(LightingTest, EveryQualityLevelKeepsToItsBudget) {
    Instantiate(*Resources::Load(RenderTestRoom::kName));
    for (int level = 0; level <= 5; ++level) {
        Platform::SetQualityLevel(level);
        const QualityLevel& q = QualityLevel::For(level);
        Frames(2);
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(Render("quality").asInt(), level);
        EXPECT_LE(Render("drawCalls").asInt(), q.maxDrawCalls);
        EXPECT_LE(Render("lights").asInt(), q.maxLights);
        EXPECT_LE(Render("shadowMaps").asInt(), q.maxShadowMaps());
        EXPECT_GT(Render("triangles").asInt(), 1000);
        EXPECT_NEAR(Render("renderScale").asNumber(), q.resolutionScale, 1e-6);
        EXPECT_EQ(Render("hdr").asBool(), q.hdr);
    }
    // The flashlight's map is drawn every frame where the level has one.
    Platform::SetQualityLevel(3);
    Frames(2);
    EXPECT_EQ(Render("shadowMaps").asInt(), 1);
    EXPECT_GT(Render("shadowDrawCalls").asInt(), 0);
    // The render-scale setting overrides the level's, kept within 0.5..1.
    RenderSettings::SetRenderScale(0.3f);
    Frames(1);
    EXPECT_NEAR(Render("renderScale").asNumber(), 0.5, 1e-6);
    RenderSettings::SetRenderScale(0.7f);
    Frames(1);
    EXPECT_NEAR(Render("renderScale").asNumber(), 0.7, 1e-6);
    std::string error;
    (*Automation::FindQuery("render"))("nonsense", error);
    EXPECT_NE(error.find("drawCalls"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
