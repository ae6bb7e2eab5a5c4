// The autoplay bot's playthrough of a house, from launch to its verdict. Headless: as a
// multiple of real time, the game seconds played over the seconds it took (the counter
// "x_real_time"; target at least 200). Both: the process's peak resident memory after it
// ("peak_rss_MB"; targets at most 150 MB headless, 300 MB in a window). The headless runs come
// first, so their peak is theirs; the windowed run needs a display (xvfb-run will do) and is
// skipped without one. Under xvfb-run the window is drawn in software, slower than real time.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/LaunchOptions.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/shell/GameConstants.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // the kernel counts kilobytes
}

void Playthrough(benchmark::State& state, bool windowed) {
    engine::Log::SetEchoToStderr(false);
    double gameSeconds = 0, wallSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        engine::LaunchOptions options;
        options.headless = !windowed;
        options.autoplay = true;
        options.level = static_cast<int>(state.range(0));
        options.seed = 1;
        engine::LaunchOptions::Set(options);
        game::GameConstants::Restart = 0;
        engine::Platform::Configure("com.example.hollowhouse", "1.0");
        engine::Platform::ClearQuitRequest();
        engine::EngineConfig config;
        config.headless = !windowed;
        config.seed = 1;
        const auto start = std::chrono::steady_clock::now();
        {
            engine::Engine engine(config);
            if (windowed) {
                if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
                    state.SkipWithError("no display to open a window on (try xvfb-run)");
                    return;
                }
                engine::Display::Options window;
                window.vsync = false;
                engine::Display::Configure(window);
                if (!engine.OpenDisplay()) {
                    state.SkipWithError(("no window: " + engine::Display::lastError()).c_str());
                    return;
                }
                engine.SetFixedFrameTime(true);  // frames of 1/60 s, as fast as they draw
            }
            content::RegisterAutomation();
            content::RegisterContent();
            engine.Boot(0);
            while (!engine::Platform::quitRequested()) engine.RunFrame();
            gameSeconds += engine::Time::time();
        }
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        won += game::AutoplayBot::exitCode() == 0;
    }
    state.counters["x_real_time"] = gameSeconds / wallSeconds;
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_BotPlaythrough(benchmark::State& state) {
    Playthrough(state, false);
}
void BM_BotPlaythroughWindowed(benchmark::State& state) {
    Playthrough(state, true);
}
BENCHMARK(BM_BotPlaythrough)
    ->Arg(0)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_BotPlaythroughWindowed)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
