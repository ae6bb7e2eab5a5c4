// The autoplay bot's headless playthrough of a house, from launch to its verdict, as a multiple
// of real time: the game seconds played over the seconds it took (the counter "x_real_time").
// Target: at least 200 times faster than real time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/LaunchOptions.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/shell/GameConstants.h"

namespace {

void BM_BotPlaythrough(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    double gameSeconds = 0, wallSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        engine::LaunchOptions options;
        options.headless = true;
        options.autoplay = true;
        options.level = static_cast<int>(state.range(0));
        options.seed = 1;
        engine::LaunchOptions::Set(options);
        game::GameConstants::Restart = 0;
        engine::Platform::Configure("com.example.hollowhouse", "1.0");
        engine::Platform::ClearQuitRequest();
        engine::EngineConfig config;
        config.headless = true;
        config.seed = 1;
        const auto start = std::chrono::steady_clock::now();
        {
            engine::Engine engine(config);
            engine::Automation::RegisterEngineCommands();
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
}
BENCHMARK(BM_BotPlaythrough)
    ->Arg(0)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
