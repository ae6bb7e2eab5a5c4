#include "game/shell/VideoSplashScreen.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/video/VideoPlayer.h"
#include "game/shell/GameManager.h"

namespace game {

namespace {
// Brand word in the identifier -> splash video. The ad manager keeps its own link table.
constexpr std::array<std::pair<const char*, const char*>, 3> kSplashVideos{{
    {"vantoro", "vantoro.mp4"},
    {"brisko", "brisko.mp4"},
    {"tazel", "tazel.mp4"},
}};
}  // namespace

std::string VideoSplashScreen::SplashVideoFor(const std::string& applicationIdentifier) {
    for (const auto& [word, video] : kSplashVideos)
        if (applicationIdentifier.find(word) != std::string::npos) return video;
    return {};
}

void VideoSplashScreen::Awake() {
    StartCoroutine("VideoSplash", VideoSplash());
}

engine::Routine VideoSplashScreen::VideoSplash() {
    const std::string video = SplashVideoFor(engine::Platform::applicationIdentifier());
    if (!video.empty()) {
        // The request is repeated each frame until the player reports the video played. A
        // video that cannot be played would hold the game at launch for ever, so a failure
        // is reported once and the splash goes on as if it had played.
        while (true) {
            const engine::VideoStatus status = engine::VideoPlayer::Play(video);
            if (status == engine::VideoStatus::Played) break;
            if (status == engine::VideoStatus::Failed) {
                engine::Log::Warning("VideoSplashScreen: the splash video '" + video +
                                     "' could not be played; going on without it");
                break;
            }
            co_await engine::NextFrame();
        }
    }
    co_await engine::WaitUntil([] { return static_cast<bool>(GameManager::gameManager); });
    GameManager::gameManager->ChangeGameState(GameManager::GameState::MainMenu);
    engine::SceneManager::LoadSceneAsync(1);
}

}  // namespace game
