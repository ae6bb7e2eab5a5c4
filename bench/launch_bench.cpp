// Launch to an interactive main menu, headless: engine start, content registration, the
// splash scene, the main scene with the menu shell, the main-menu screen and the frames until
// its loading screen has gone. The splash video is left out (an identifier without a brand
// word plays none); the loading screen's 2.0-3.5 s are game time, which headless frames run
// through as fast as they compute, so only their computing counts. Target: at most 300 ms.

#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "game/shell/GameConstants.h"

namespace {

bool MainMenuInteractive() {
    if (!engine::Automation::FindAll("Loading-Screen").empty()) return false;
    const auto play = engine::Automation::FindAll("Main Menu/PlayBtn");
    if (play.size() != 1 || !play[0]->activeInHierarchy()) return false;
    const auto* button = play[0]->GetComponent<engine::Button>();
    return button && button->interactable();
}

// `cold`: every launch loads its sound clips from disk again, as a fresh process does.
void Launch(benchmark::State& state, bool cold) {
    engine::Log::SetEchoToStderr(false);
    int64_t frames = 0;
    for (auto _ : state) {
        if (cold) engine::AudioClip::ClearCache();
        game::GameConstants::Restart = 0;
        engine::Platform::Configure("com.example.hollowhouse", "1.0");
        engine::EngineConfig config;
        config.headless = true;
        config.seed = 1;
        engine::Engine engine(config);
        content::RegisterAutomation();
        content::RegisterContent();
        engine.Boot(0);
        int n = 0;
        while (engine::SceneManager::activeSceneIndex() != 1 || !MainMenuInteractive()) {
            engine.RunFrame();
            if (++n > 60 * 10) {
                state.SkipWithError("the main menu never became interactive");
                break;
            }
        }
        frames += n;
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
void BM_LaunchToInteractiveMainMenu(benchmark::State& state) {
    Launch(state, false);
}
void BM_ColdLaunchToInteractiveMainMenu(benchmark::State& state) {
    Launch(state, true);
}
BENCHMARK(BM_LaunchToInteractiveMainMenu)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_ColdLaunchToInteractiveMainMenu)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
