#include "content/scenes/SplashScene.h"

#include "content/templates/RateBoxTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/LaunchOptions.h"
#include "game/ads/AdsManagerTemplate.h"
#include "game/ads/PosterAdsTemplate.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/shell/GameManager.h"
#include "game/shell/VideoSplashScreen.h"

namespace content {

void BuildSplashScene() {
    // The game-state manager comes first: the splash waits for it, and it outlives the scene.
    engine::CreateGameObject("GameManager").AddComponent<game::GameManager>();
    engine::CreateGameObject("VideoSplashScreen").AddComponent<game::VideoSplashScreen>();
    // The ad manager exists from the start of the game and outlives the scene.
    engine::Instantiate(*game::AdsManagerTemplate());
    engine::Instantiate(*game::PosterAdsManagerTemplate());
    // The rate prompt counts this launch and outlives the scene.
    engine::Instantiate(*RateBoxTemplate());
    // --autoplay: the bot plays, and stays for the whole run.
    if (engine::LaunchOptions::Get().autoplay) {
        engine::GameObject& bot = engine::CreateGameObject("AutoplayBot");
        auto& player = bot.AddComponent<game::AutoplayBot>();
        player.quitWhenDone = !engine::LaunchOptions::Get().scripted;
        player.drawHabits = engine::LaunchOptions::Get().autoplayHabits;
        engine::DontDestroyOnLoad(bot);
    }
}

}  // namespace content
