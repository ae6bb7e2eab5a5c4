// Tests of the window itself: they open a real SDL window with a GL ES context (run under
// xvfb-run, or SDL_VIDEODRIVER=offscreen) and read its pixels back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "engine/render/Model.h"
#include "engine/render/PngWriter.h"
#include "engine/render/QualityLevel.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestCanvas.h"

namespace engine {
namespace {

struct Pixel {
    int r, g, b;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EventStream::SetObserver(
            [](const std::string& line, void* self) {
                static_cast<WindowTest*>(self)->events_.push_back(line);
            },
            this);
        engine_ = std::make_unique<Engine>(EngineConfig{});
        Display::Options o;
        o.vsync = false;
        Display::Configure(o);
        ASSERT_TRUE(engine_->OpenDisplay()) << Display::lastError();
        Automation::RegisterEngineCommands();
    }
    void TearDown() override {
        DialogKit::CloseAll();
        engine_.reset();
        EventStream::SetObserver(nullptr, nullptr);
    }
    Display& display() { return *engine_->display(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }
    void Capture() {
        std::string error;
        ASSERT_TRUE(display().ReadPixels(error, pixels_, width_, height_)) << error;
    }
    // (x, y) from the top-left corner, as in the picture.
    Pixel At(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    int CountBright(int x0, int y0, int x1, int y1, int threshold = 100) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                if (p.r + p.g + p.b > threshold) ++n;
            }
        return n;
    }
    int CountEvents(const std::string& needle) const {
        int n = 0;
        for (const auto& e : events_)
            if (e.find(needle) != std::string::npos) ++n;
        return n;
    }
    std::string TextOf(const std::string& path) {
        std::string error;
        const EventValue v = (*Automation::FindQuery("text"))(path, error);
        return v.isString() ? v.asString() : "<" + error + ">";
    }
    GameObject& TestCanvas() { return Instantiate(*Resources::Load(UITestCanvas::kName)); }

    std::unique_ptr<Engine> engine_;
    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
    std::vector<std::string> events_;
};

void ExpectColor(Pixel p, Pixel want, const std::string& what) {
    EXPECT_NEAR(p.r, want.r, 8) << what;
    EXPECT_NEAR(p.g, want.g, 8) << what;
    EXPECT_NEAR(p.b, want.b, 8) << what;
}

TEST_F(WindowTest, AnchoredWidgetsHoldTheirCornersAtTwoWindowSizes) {
    TestCanvas();
    struct Size {
        int w, h;
    };
    // 16:9, then a 20:9 phone-shaped window: the height is kept, the right side moves out.
    for (const Size s : {Size{1280, 720}, Size{1600, 720}}) {
        display().SetWindowSize(s.w, s.h);
        Frames(2);
        Capture();
        ASSERT_EQ(width_, s.w);
        ASSERT_EQ(height_, s.h);
        const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h);
        ExpectColor(At(80, 60), {255, 0, 0}, "top-left red at " + at);
        ExpectColor(At(s.w - 80, 60), {0, 255, 0}, "top-right green at " + at);
        ExpectColor(At(80, s.h - 60), {0, 0, 255}, "bottom-left blue at " + at);
        ExpectColor(At(s.w - 80, s.h - 60), {255, 255, 0}, "bottom-right yellow at " + at);
        // The button sits in the middle whatever the width.
        ExpectColor(At(s.w / 2 - 100, s.h / 2 + 30), {230, 230, 230}, "button at " + at);
    }
    // Where the green marker stood in the narrow window is background in the wide one.
    ExpectColor(At(1200, 60), {0, 0, 0}, "old top-right place");
}

// Full screen fills the whole display with the frame, also on a screen with no window manager
// to carry the request out (the virtual X server these tests run on); leaving it gives the
// windowed size back. Both ways in: the launch option and the switch (F11).
TEST_F(WindowTest, AFullScreenWindowIsDrawnOverTheWholeDisplay) {
    auto expectCorners = [this](int w, int h, const std::string& at) {
        Frames(2);
        Capture();
        ASSERT_EQ(width_, w) << at;
        ASSERT_EQ(height_, h) << at;
        ExpectColor(At(80, 60), {255, 0, 0}, "top-left red " + at);
        ExpectColor(At(w - 80, 60), {0, 255, 0}, "top-right green " + at);
        ExpectColor(At(80, h - 60), {0, 0, 255}, "bottom-left blue " + at);
        ExpectColor(At(w - 80, h - 60), {255, 255, 0}, "bottom-right yellow " + at);
    };
    engine_.reset();
    Display::Options o;
    o.vsync = false;
    o.fullscreen = true;
    o.width = 800;  // the windowed size: inside any display the tests meet
    o.height = 600;
    Display::Configure(o);
    engine_ = std::make_unique<Engine>(EngineConfig{});
    ASSERT_TRUE(engine_->OpenDisplay()) << Display::lastError();
    TestCanvas();
    Frames(1);
    // The display's size, as the window reports it (1920x1200 under the tests' X server).
    const int w = display().pixelWidth(), h = display().pixelHeight();
    EXPECT_TRUE(w > 800 || h > 600) << w << "x" << h;
    expectCorners(w, h, "launched full screen");
    display().SetFullscreen(false);
    expectCorners(800, 600, "windowed");
    display().SetFullscreen(true);
    expectCorners(w, h, "full screen again");
}

TEST_F(WindowTest, TouchClicksOnceAndDisabledButtonIgnoresIt) {
    TestCanvas();
    Frames(1);
    display().PushTouch(Display::TouchPhase::Down, 0.5f, 0.5f);
    display().PushTouch(Display::TouchPhase::Up, 0.5f, 0.5f);
    Frames(1);
    // The mouse event SDL makes from a touch is dropped: one tap, one click.
    EXPECT_EQ(TextOf("TestClicks"), "1");
    display().PushTouch(Display::TouchPhase::Down, 0.75f, 0.5f, 2);  // the disabled button
    display().PushTouch(Display::TouchPhase::Up, 0.75f, 0.5f, 2);
    Frames(1);
    EXPECT_EQ(TextOf("TestClicks"), "1");
    // Down on the button, dragged off and released elsewhere: no click.
    display().PushTouch(Display::TouchPhase::Down, 0.5f, 0.5f, 3);
    display().PushTouch(Display::TouchPhase::Move, 0.1f, 0.5f, 3);
    display().PushTouch(Display::TouchPhase::Up, 0.1f, 0.5f, 3);
    Frames(1);
    EXPECT_EQ(TextOf("TestClicks"), "1");
}

TEST_F(WindowTest, TextRendersInsideItsRectangle) {
    TestCanvas();
    Frames(1);
    Capture();
    // "Hollow House" sits in x 340..940, rows 40..110 at 1280x720; the area beside it is empty.
    EXPECT_GT(CountBright(340, 40, 940, 110), 800);
    EXPECT_EQ(CountBright(960, 40, 1100, 110), 0);
    // The dark label on the light button.
    int dark = 0;
    for (int y = 330; y < 390; ++y)
        for (int x = 540; x < 740; ++x)
            if (At(x, y).r < 100) ++dark;
    EXPECT_GT(dark, 150);
}

TEST_F(WindowTest, DialogIsDrawnOverWidgetsAndTakesTheirTaps) {
    TestCanvas();
    int dismissed = 0;
    DialogKit::Show("Rate Us", "Enjoying the game?", {{"Later", {}}, {"Rate", {}}},
                    [&] { ++dismissed; });
    Frames(1);
    Capture();
    const Pixel centre = At(640, 360);
    EXPECT_LT(centre.r, 80) << "the dialog box covers the button";
    EXPECT_GT(CountBright(400, 230, 880, 300), 200) << "the dialog's title";

    display().PushTouch(Display::TouchPhase::Down, 0.5f, 0.5f);  // on the box, over the button
    display().PushTouch(Display::TouchPhase::Up, 0.5f, 0.5f);
    Frames(1);
    EXPECT_EQ(TextOf("TestClicks"), "0");
    EXPECT_TRUE(DialogKit::anyOpen());
    EXPECT_FALSE((*Automation::FindCommand("click"))({"TestButton"}).ok);

    // Escape still reaches the game while the dialog is up.
    {
        Input::PressKey(Key::Escape);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    }

    display().PushTouch(Display::TouchPhase::Down, 0.02f, 0.5f);  // outside the dialog
    display().PushTouch(Display::TouchPhase::Up, 0.02f, 0.5f);
    Frames(1);
    EXPECT_FALSE(DialogKit::anyOpen());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(TextOf("TestClicks"), "0");
}

TEST_F(WindowTest, MissingTextureAndFontWarnOnceAndStillShow) {
    GameObject& canvas = CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& pic = CreateGameObject("Poster", &canvas.transform());
    pic.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {-300, 0}, {200, 200});
    Image& img = pic.AddComponent<Image>();
    img.sprite.texture = "no-such-poster";
    img.color = {1, 0, 1, 1};
    GameObject& label = CreateGameObject("Caption", &canvas.transform());
    label.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {200, 0}, {400, 100});
    Text& t = label.AddComponent<Text>();
    t.SetText("Still here");
    t.font = "NoSuchFont.ttf";
    t.fontSize = 40;
    Frames(5);
    Capture();
    ExpectColor(At(340, 360), {255, 0, 255}, "the plain colour stands in for the texture");
    EXPECT_GT(CountBright(640, 310, 1040, 410), 300) << "the default font stands in";
    EXPECT_EQ(CountEvents("no-such-poster"), 1);
    EXPECT_EQ(CountEvents("NoSuchFont.ttf"), 1);
}

TEST_F(WindowTest, LitRoomRendersAtEveryQualityLevel) {
    Instantiate(*Resources::Load("Render Test Room"));
    for (int level = 0; level <= 5; ++level) {
        Platform::SetQualityLevel(level);
        Frames(2);
        Capture();
        const std::string at = "level " + std::to_string(level);
        // A dark room: most of it near black, the flashlight's pool on the floor bright.
        EXPECT_GT(CountBright(0, 0, width_, height_, 60), width_ * height_ / 100) << at;
        EXPECT_LT(CountBright(0, 0, width_, height_, 200), width_ * height_ / 2) << at;
        const Pixel pool = At(640, 470), corner = At(40, 470);
        EXPECT_GT(pool.r + pool.g + pool.b, 2 * (corner.r + corner.g + corner.b) + 30) << at;
        EXPECT_LE(display().stats().lights, QualityLevel::For(level).maxLights) << at;
    }
    // Static geometry is merged: far fewer draws than pieces.
    EXPECT_LT(display().stats().drawCalls, 40);
}

TEST_F(WindowTest, ScreenshotWritesAPngOfTheWindow) {
    TestCanvas();
    Frames(1);
    const std::string path = ::testing::TempDir() + "/window_test_shot.png";
    std::string error;
    ASSERT_TRUE(display().Screenshot(path, error)) << error;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(PngWriter::Decode(bytes, rgba, w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(rgba[(60 * 1280 + 80) * 4], 255);  // the red marker
    EXPECT_FALSE(display().Screenshot("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

TEST_F(WindowTest, SkinnedFigureIsDrawnAndBentByItsClips) {
    const std::string models = Model::directory();
    Model::SetDirectory(std::string(HH_SOURCE_DIR) + "/content/assets/models");
    Instantiate(*Resources::Load("Render Test Room"));
    // The ghost girl 3 m in front of the room's camera, facing it, lit by its flashlight.
    GameObject& girl = CreateGameObject("Girl");
    girl.transform().SetPosition({0, 0, -2});
    girl.transform().SetEulerAngles({0, 180, 0});
    auto controller = std::make_shared<AnimatorController>("Girl");
    controller->AddState({"idle", 4.0f}).AddState({"attack", 0.8f, false});
    Animator& animator = girl.AddComponent<Animator>(controller);
    girl.AddComponent<SkinnedMeshRenderer>().model = "ghost_girl";
    girl.SetActive(false);
    Frames(2);
    Capture();
    const std::vector<unsigned char> empty = pixels_;
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
                if (std::abs(pixels_[i] - empty[i]) + std::abs(pixels_[i + 1] - empty[i + 1]) +
                        std::abs(pixels_[i + 2] - empty[i + 2]) >
                    40)
                    ++n;
            }
        return n;
    };
    girl.SetActive(true);
    Frames(2);
    Capture();
    const int body = changed(540, 100, 740, 720);
    EXPECT_GT(body, 8000) << "her figure stands in the middle of the picture";
    EXPECT_LT(changed(0, 0, 400, 720) + changed(880, 0, 1280, 720), 200) << "and nowhere else";
    // The lunge throws her arms up and her body forward: the figure's pixels move.
    const std::vector<unsigned char> standing = pixels_;
    animator.Play("attack");
    Frames(25);
    Capture();
    int moved = 0;
    for (int y = 100; y < 720; ++y)
        for (int x = 500; x < 780; ++x) {
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
            if (std::abs(pixels_[i] - standing[i]) + std::abs(pixels_[i + 1] - standing[i + 1]) +
                    std::abs(pixels_[i + 2] - standing[i + 2]) >
                60)
                ++moved;
        }
    EXPECT_GT(moved, 2000) << "the attack clip bends the figure";
    EXPECT_EQ(CountEvents("\"level\":\"warning\""), 0);
    Model::SetDirectory(models);
}

}  // namespace
}  // namespace engine
