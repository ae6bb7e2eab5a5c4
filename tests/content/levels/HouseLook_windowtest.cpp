// The ten houses as a player sees them, on the windowed renderer (under a virtual X server):
// every frame of their cut-scenes and the first view of play must show something a phone
// screen in daylight does not crush to black.
//
// Set HH_HOUSE_SHOTS=DIR to keep the frames looked at as PNG files (DIR/houseNN-*.png), and
// HH_HOUSE_SHOT_SIZE=WxH for the window's size (default 320x180, small to keep the software
// renderer quick). Game time runs four times as fast as the frames: a frame covers 1/15 s.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/HouseGeometry.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/PngWriter.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
#include "support/ContentWindow.h"

namespace content {
namespace {

// What a frame shows, in luminance from 0 to 255.
struct Exposure {
    double mean = 0;      // the average brightness
    double contrast = 0;  // its spread (standard deviation): shapes against their ground
    double black = 0;     // the share of pixels a phone in daylight shows as black (< 4 %)
};

// The floors every frame must clear. A phone screen outdoors crushes anything under about
// 4 % (10/255) to black: the picture as a whole must sit well above that, with enough spread
// to read shapes, and not be mostly crushed.
constexpr double kMinMean = 20;
constexpr double kMinContrast = 9;
constexpr double kMaxBlack = 0.45;

Exposure Measure(const std::vector<unsigned char>& rgba) {
    Exposure e;
    const size_t n = rgba.size() / 4;
    double sum = 0, squares = 0, black = 0;
    for (size_t i = 0; i < n; ++i) {
        const double y = 0.2126 * rgba[4 * i] + 0.7152 * rgba[4 * i + 1] + 0.0722 * rgba[4 * i + 2];
        sum += y;
        squares += y * y;
        if (y < 10) ++black;
    }
    e.mean = sum / static_cast<double>(n);
    e.contrast = std::sqrt(std::max(0.0, squares / static_cast<double>(n) - e.mean * e.mean));
    e.black = black / static_cast<double>(n);
    return e;
}

class HouseLookTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        window_ = std::make_unique<support::ContentWindow>();
        int width = 320, height = 180;
        if (const char* size = std::getenv("HH_HOUSE_SHOT_SIZE"))
            std::sscanf(size, "%dx%d", &width, &height);
        ASSERT_TRUE(window_->Open(width, height)) << engine::Display::lastError();
        if (const char* dir = std::getenv("HH_HOUSE_SHOTS")) shots_ = dir;
        engine::Time::SetTimeScale(kTimeScale);
    }
    void TearDown() override { window_.reset(); }

    void Frames(int n) { window_->Frames(n); }
    // Game seconds.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60 / kTimeScale))); }
    static constexpr float kTimeScale = 4;

    // Looks at the frame; every frame looked at must clear the floors.
    Exposure Look(const std::string& what) {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        std::string error;
        EXPECT_TRUE(window_->engine().display()->ReadPixels(error, rgba, w, h)) << error;
        if (rgba.empty()) return {};
        const Exposure e = Measure(rgba);
        const std::string where = house_ + " " + what;
        EXPECT_GE(e.mean, kMinMean) << where << ": too dark";
        EXPECT_GE(e.contrast, kMinContrast) << where << ": too flat to read shapes";
        EXPECT_LE(e.black, kMaxBlack) << where << ": mostly black";
        if (!shots_.empty()) {
            std::string name = what;
            for (char& c : name)
                if (c == ' ' || c == '.') c = '-';
            engine::PngWriter::Write(shots_ + "/" + house_ + "-" + name + ".png", rgba.data(), w, h,
                                     error);
        }
        std::printf("%s %-22s mean %5.1f contrast %5.1f black %4.0f%%\n", house_.c_str(),
                    what.c_str(), e.mean, e.contrast, 100 * e.black);
        return e;
    }

    std::unique_ptr<support::ContentWindow> window_;
    std::string shots_;
    std::string house_;
};

TEST_P(HouseLookTest, EveryCutSceneFrameAndTheFirstViewCanBeSeen) {
    const int slot = GetParam();
    char name[32];
    std::snprintf(name, sizeof name, "house%02d", slot + 1);
    house_ = name;
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    ASSERT_TRUE(LoadLevelPlan(LevelFileFor(slot), plan, issues));
    engine::GameObject& root = engine::Instantiate(*BuildLevelTemplate(plan, name));
    auto* level = root.GetComponent<game::LevelManager>();
    ASSERT_NE(level, nullptr);

    // The opening timeline, a look every half second through every segment.
    double total = 0;
    for (float d : level->CutSceneDelays()) total += d;
    Frames(1);
    for (double t = 0.25; t < total - 0.1; t += 0.5) {
        Seconds(t - engine::Time::time() + 0.0);
        char what[32];
        std::snprintf(what, sizeof what, "opening %04.1fs", t);
        Look(what);
    }
    Seconds(total - engine::Time::time() + 0.4);
    ASSERT_FALSE(level->DestroyCutscenes.front()) << "play has started";
    Look("first view");

    kit::Player* player = game::StartManager::SM ? game::StartManager::SM->Player.get() : nullptr;
    ASSERT_NE(player, nullptr);
    auto walkTo = [&](GridPos p) { player->transform().SetPosition(CellCentre(p)); };

    // The picture cut-scene: the player steps on its trigger; five seconds.
    walkTo(*plan.FindOne('P'));
    double start = engine::Time::time();
    for (double t : {0.1, 1.4, 2.6, 4.8}) {
        Seconds(start + t - engine::Time::time());
        char what[32];
        std::snprintf(what, sizeof what, "picture %.1fs", t);
        Look(what);
    }
    Seconds(1);

    // The mission-two cut-scene: the camera on the room key.
    engine::SetActive(level->RoomKey, true);
    engine::SetActive(level->Mission2StartCutScene, true);
    for (int i = 0; i < 3; ++i) {
        Seconds(i == 0 ? 0.1 : 2.0);
        Look("mission two " + std::to_string(i));
    }
    engine::SetActive(level->Mission2StartCutScene, false);

    // The rescue: the bedroom doors opened, the player reaches the kid.
    for (const auto& blocker : level->MissionDoorCollider) engine::Destroy(blocker.get());
    Frames(1);
    walkTo(*plan.FindOne('k'));
    for (int i = 0; i < 3; ++i) {
        Seconds(i == 0 ? 0.1 : 2.0);
        Look("rescue " + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Houses, HouseLookTest, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "house" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace content
