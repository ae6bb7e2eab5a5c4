// The autoplay bot's playthrough of each house as a player's process would run it: the game
// started headless on a fresh data directory (a first launch), from exec to exit. As a multiple
// of real time, the game seconds played (the last event's time) over the seconds the process
// took (the counter "x_real_time"; target at least 400 on a quiet machine): per house, and all
// ten one after the other with the slowest reported ("slowest_x_real_time", "slowest_house",
// from 1). Also the peak resident memory of the processes ("peak_rss_MB"; targets at most
// 150 MB headless, 200 MB in a window). The windowed run needs a display (xvfb-run will do) and
// is skipped without one; under xvfb-run the window is drawn in software, slower than real time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/BenchProcess.h"

namespace {

bench::GameRun Play(int house, bool windowed) {
    // The bot writes its events only where told: to the pipe the benchmark reads.
    std::vector<std::string> args = {"--autoplay", "--level",  std::to_string(house), "--seed",
                                     "1",          "--events", "/dev/stdout"};
    if (!windowed) args.insert(args.begin(), "--headless");
    return bench::RunGame(args, {});
}

void BM_BotPlaythrough(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0));
    double game = 0, wall = 0, peak = 0;
    int won = 0;
    for (auto _ : state) {
        const bench::GameRun run = Play(house, false);
        if (!run.started) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(run.exitMs / 1000.0);
        game += run.gameSeconds;
        wall += run.exitMs / 1000.0;
        won += run.exitCode == 0;
        peak = std::max(peak, run.peakResidentMB);
    }
    state.SetLabel("house " + std::to_string(house + 1));
    state.counters["x_real_time"] = game / wall;
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_BotPlaythrough)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The ten houses in turn, each its own process; the time is the whole round's.
void BM_BotPlaythroughAllHouses(benchmark::State& state) {
    double slowest = 1e300, peak = 0;
    int slowestHouse = 0, won = 0;
    for (auto _ : state) {
        double round = 0;
        for (int house = 0; house < 10; ++house) {
            const bench::GameRun run = Play(house, false);
            if (!run.started) {
                state.SkipWithError("the game did not start");
                return;
            }
            round += run.exitMs / 1000.0;
            const double x = run.gameSeconds / (run.exitMs / 1000.0);
            if (x < slowest) slowest = x, slowestHouse = house + 1;
            won += run.exitCode == 0;
            peak = std::max(peak, run.peakResidentMB);
        }
        state.SetIterationTime(round);
    }
    state.counters["slowest_x_real_time"] = slowest;
    state.counters["slowest_house"] = slowestHouse;
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_BotPlaythroughAllHouses)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_BotPlaythroughWindowed(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display to open a window on (try xvfb-run)");
        return;
    }
    const int house = static_cast<int>(state.range(0));
    double peak = 0, game = 0, wall = 0;
    for (auto _ : state) {
        const bench::GameRun run = Play(house, true);
        if (!run.started || run.exitCode < 0) {
            state.SkipWithError("the game did not run in a window");
            return;
        }
        state.SetIterationTime(run.exitMs / 1000.0);
        game += run.gameSeconds;
        wall += run.exitMs / 1000.0;
        peak = std::max(peak, run.peakResidentMB);
    }
    state.SetLabel("house " + std::to_string(house + 1));
    state.counters["x_real_time"] = game / wall;
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_BotPlaythroughWindowed)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
