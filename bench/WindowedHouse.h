#pragma once

// One house played by the bot in a real window, as a player launches it: the game boots from
// the splash through the menus (the bot clicks through them) and the opening cut-scene until
// the player looks through their eyes, then the flashlight goes on. The benchmarks that look
// at what a frame of play costs the renderer start from here (run them under xvfb-run, or with
// SDL_VIDEODRIVER=offscreen).

#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/LaunchOptions.h"
#include "game/shell/GameConstants.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace bench {

class WindowedHouse {
  public:
    struct Options {
        int house = 0;    // slot, 0-9
        int quality = 3;  // Platform quality level, 0 (Very Low) to 5 (Ultra)
        int width = 960;  // window, pixels
        int height = 540;
        // Game seconds a frame covers on the way to play (menus, cut-scene): above 1 gets
        // there in fewer frames. Play itself runs at 1/60 s a frame.
        float leadUpTimeScale = 1;
        std::string dataDir;  // the preferences store; empty: in memory
    };

    explicit WindowedHouse(const Options& o) {
        engine::Log::SetEchoToStderr(false);
        engine::LaunchOptions options;
        options.autoplay = true;
        options.level = o.house;
        options.seed = 1;
        options.dataDir = o.dataDir;
        engine::LaunchOptions::Set(options);
        game::GameConstants::Restart = 0;
        engine::Platform::Configure("com.example.hollowhouse", "1.0");
        engine::Platform::ClearQuitRequest();
        engine::EngineConfig config;
        config.seed = 1;
        config.dataDir = o.dataDir;
        engine_ = std::make_unique<engine::Engine>(config);
        engine::Display::Options window;
        window.vsync = false;
        window.resizable = false;
        window.width = o.width;
        window.height = o.height;
        engine::Display::Configure(window);
        if (!engine_->OpenDisplay()) {
            error_ = "no window: " + engine::Display::lastError();
            return;
        }
        engine_->SetFixedFrameTime(true);
        engine::Platform::SetQualityLevel(o.quality);
        engine::Automation::RegisterEngineCommands();
        content::RegisterContent();
        engine::Time::SetTimeScale(o.leadUpTimeScale);
        engine_->Boot(0);
        // Through the menus and the opening cut-scene, until the player looks through their
        // eyes.
        auto playing = [] {
            const engine::Camera* c = engine::Camera::main();
            return kit::Player::current() && c && c->gameObject().name() == "MainCamera";
        };
        while (!playing() && engine::Time::time() < 120 && !engine::Platform::quitRequested())
            engine_->RunFrame();
        engine::Time::SetTimeScale(1);
        if (!playing()) {
            error_ = "the house never came to play";
            return;
        }
        if (auto* c = kit::Player::current()->gameObject().GetComponent<kit::PlayerController>())
            if (!c->flashlightOn()) c->ToggleFlashlight();
    }

    // Empty once the house is in play.
    const std::string& error() const { return error_; }
    engine::Engine& engine() { return *engine_; }
    engine::Display& display() { return *engine_->display(); }
    // The bot has won, lost or quit: no more play to measure.
    static bool over() { return engine::Platform::quitRequested(); }

  private:
    std::unique_ptr<engine::Engine> engine_;
    std::string error_;
};

}  // namespace bench
