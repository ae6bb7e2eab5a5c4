/*
 * Checks how a launch picks a splash video from the application identifier, plays it and moves on
 * to the main scene. The fixture registers a splash scene and a bare main scene, and points the
 * video player at a temporary folder. A test writes its clips first, then LaunchToMainScene sets
 * the identifier and boots, because the splash looks for both while it runs. The outcome is read
 * from the game time taken, the collected video and log events, and the states that GameManager
 * recorded.
 */
#include "game/shell/VideoSplashScreen.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoPlayer.h"
#include "game/shell/GameManager.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using GameState = GameManager::GameState;

// The lookup is a static function of the identifier alone, so this test needs no engine. An empty
// result means that no video is to be played.
TEST(SplashBrandingTest, FirstBrandWordInTheIdentifierPicksTheVideo) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"com.vantoro.hollowhouse", "vantoro.mp4"},
        {"com.brisko.x", "brisko.mp4"},
        {"com.tazel.x", "tazel.mp4"},
        {"com.xj.brisko.horror", "brisko.mp4"},  // a word anywhere, not only as a prefix
        {"com.tazel.vantoro", "vantoro.mp4"},    // the table's order decides, not the identifier's
        {"com.corvel.house", ""},
        {"com.wyv.game", ""},
        {"com.Vantoro.x", ""},  // exact, case-sensitive substring
    };
    for (const auto& [id, video] : cases)
        EXPECT_EQ(VideoSplashScreen::SplashVideoFor(id), video) << id;
}

// The splash scene with its manager, a main scene to go to, and a folder of splash videos
// that holds only what a test writes into it.
class VideoSplashTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The process id in the name keeps test processes that run side by side out of each
        // other's clips.
        folder_ =
            std::filesystem::temp_directory_path() / ("hh-splash-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        engine::VideoPlayer::SetFolder(folder_.string());
        // The base SetUp must come first because its engine is what these scenes run on. The
        // bodies run only when a scene is loaded, and index 1 is the one BootToMainScene waits
        // for.
        engine::SceneManager::Register(0, "Splash", [] {
            engine::CreateGameObject("GameManager").AddComponent<GameManager>();
            engine::CreateGameObject("VideoSplashScreen").AddComponent<VideoSplashScreen>();
        });
        engine::SceneManager::Register(1, "Main", [] { engine::CreateGameObject("MainThing"); });
    }
    void TearDown() override {
        // The folder setting is static and would carry over into later tests. The engine is then
        // destroyed before the files it may have been playing are deleted.
        engine::VideoPlayer::SetFolder({});
        ShellTest::TearDown();
        std::filesystem::remove_all(folder_);
    }
    // A one-second clip, small and quick to write.
    void WriteClip(const std::string& name) {
        engine::VideoEncoder enc;
        engine::VideoEncoderDef def;
        def.width = 64;
        def.height = 64;
        def.framesPerSecond = 10;
        def.fast = true;
        ASSERT_TRUE(enc.Open((folder_ / name).string(), def)) << enc.error();
        std::vector<uint8_t> rgba(64 * 64 * 4, 40);
        // Ten pictures at 10 a second make the one second. Each row is 64 * 4 = 256 bytes of RGBA.
        // A failed assertion leaves only this helper, so the calling test still goes on.
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(enc.WritePicture(rgba.data(), 64 * 4));
        ASSERT_TRUE(enc.Finish()) << enc.error();
    }
    // Boots under `appId` and runs until the main scene stands; the game time it took.
    double LaunchToMainScene(const std::string& appId) {
        engine::Platform::Configure(appId, "1.0");
        // At most 600 frames, or 10 s, so a splash that never ends fails the test instead of
        // hanging it. The check below is an EXPECT because gtest's ASSERT macros cannot be used in
        // a function that returns a value.
        BootToMainScene(60 * 10);
        EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
        return engine::Time::time();
    }
    std::vector<std::string> SplashWarnings() {
        std::vector<std::string> out;
        for (const auto& w : Warnings())
            if (w.find("VideoSplashScreen") != std::string::npos) out.push_back(w);
        return out;
    }
    std::filesystem::path folder_;
};

TEST_F(VideoSplashTest, PlaysTheBrandVideoToItsEndThenRecordsMainMenu) {
    WriteClip("brisko.mp4");
    const double t = LaunchToMainScene("com.brisko.x");
    EXPECT_GE(t, 1.0) << "the clip runs its whole second first";
    // Leaves 0.2 s, or 12 frames, for starting the clip and changing scene.
    EXPECT_LT(t, 1.2);
    const auto videos = EventsOf("video");
    ASSERT_EQ(videos.size(), 1u) << "asked once per frame, started once";
    EXPECT_EQ(Field(videos[0], "file"), engine::EventValue("brisko.mp4"));
    ASSERT_NE(GameManager::gameManager.get(), nullptr);
    EXPECT_EQ(GameManager::gameManager->CurrentState, GameState::MainMenu);
    EXPECT_EQ(GameManager::gameManager->PreviousState, GameState::Initialization_VideoSplash);
    EXPECT_TRUE(SplashWarnings().empty());
}

TEST_F(VideoSplashTest, NoBrandWordPlaysNothingAndGoesOnAtOnce) {
    // A playable clip is there, so it is the identifier and not an empty folder that keeps the
    // splash from playing.
    WriteClip("vantoro.mp4");
    const double t = LaunchToMainScene("com.corvel.house");
    EXPECT_LT(t, 0.1);
    EXPECT_TRUE(EventsOf("video").empty());
    EXPECT_EQ(GameManager::gameManager->CurrentState, GameState::MainMenu);
}

// A missing or broken video would otherwise hold the game at the splash for ever.
class VideoSplashFailureTest : public VideoSplashTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(VideoSplashFailureTest, IsReportedOnceAndTheLaunchGoesOnAsIfPlayed) {
    const bool broken = GetParam();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // launch. When the parameter is false the folder stays empty.
    if (broken) std::ofstream(folder_ / "tazel.mp4") << "not a video";
    const double t = LaunchToMainScene("com.tazel.x");
    // Under 6 frames, so neither failure waits for the length of a clip.
    EXPECT_LT(t, 0.1);
    const auto warnings = SplashWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    // The warning must name the file, as that tells which brand's video is at fault.
    EXPECT_NE(warnings[0].find("tazel.mp4"), std::string::npos);
    EXPECT_EQ(GameManager::gameManager->CurrentState, GameState::MainMenu);
    EXPECT_EQ(GameManager::gameManager->PreviousState, GameState::Initialization_VideoSplash);
}

INSTANTIATE_TEST_SUITE_P(MissingAndBroken, VideoSplashFailureTest, ::testing::Values(false, true));

}  // namespace
}  // namespace game::testing
