// Launch as a player sees it, headless: the game's own process from exec to its first frame
// (the first event it writes; target at most 25 ms) and to an interactive main menu (the
// consent notice answered, the splash with its video, the main scene, the loading screen gone
// and Play taking a tap; target at most 300 ms), on a fresh data directory, as a first launch.
// Headless frames run the loading screen's 2.0-3.5 s of game time as fast as they compute, so
// only their computing counts. Also the process's peak resident memory ("peak_rss_MB").

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchProcess.h"

namespace {

// Waits for the menu, then says so with a line of its own and quits.
constexpr const char* kToMenu =
    "dialog Ok\n"
    "until scene == 1 within 30\n"
    "until exists Loading-Screen == false within 30\n"
    "until interactable \"Main Menu/PlayBtn\" == true within 30\n"
    "print scene\n"
    "quit\n";

void BM_ProcessToInteractiveMainMenu(benchmark::State& state) {
    double firstFrame = 0, menu = 0, exit = 0, peak = 0;
    for (auto _ : state) {
        const bench::GameRun run =
            bench::RunGame({"--headless", "--seed", "1"}, kToMenu, "\"ev\":\"print\"");
        if (!run.started || run.exitCode != 0 || run.markMs < 0) {
            state.SkipWithError("the game did not reach an interactive main menu");
            return;
        }
        state.SetIterationTime(run.markMs / 1000.0);
        firstFrame += run.firstLineMs;
        menu += run.markMs;
        exit += run.exitMs;
        peak = std::max(peak, run.peakResidentMB);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = firstFrame / n;
    state.counters["menu_ms"] = menu / n;
    state.counters["exit_ms"] = exit / n;
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_ProcessToInteractiveMainMenu)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// Exec to the first frame alone: a script that runs one frame and quits. (A script that quits
// at once runs no frame: its first event is written by the exit.)
void BM_ProcessToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const bench::GameRun run =
            bench::RunGame({"--headless", "--seed", "1"}, "frames 1\nquit\n");
        if (!run.started || run.firstLineMs < 0) {
            state.SkipWithError("the game wrote no event");
            return;
        }
        state.SetIterationTime(run.firstLineMs / 1000.0);
    }
}
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
