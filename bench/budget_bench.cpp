// A phone's budget, per house and per quality level the settings screen offers (Ultra, High,
// Very Low): the bot plays each house for a short span of game time with the flashlight on,
// in a real window (run under xvfb-run), and the busiest frame's draw calls, the most
// triangles drawn, the most texture and mesh memory held on the GPU, the shader programs, the
// frame's CPU time on one core and the peak resident memory are reported.
//
// Each house x level is a process of its own (this program started again with --budget-child),
// so its peak resident memory is its own (from wait4, as the kernel counts it). Once the house
// is in play the child pins itself and every thread it has to the one core it runs on, and the
// frame's CPU time is the game thread's own (CLOCK_THREAD_CPUTIME_ID around the whole frame:
// logic, choosing what to draw, issuing GL), so no helper thread shortens or lengthens it.
// The navigation mesh's bake, the only worker threads the game starts, is over before play.
//
// Options (besides Google Benchmark's own): --budget_size=WxH (window, default 960x540, as
// render_bench: the render targets grow with it, nothing else does; a phone's 2400x1080 is
// slow on a software GPU), --budget_span=S (game seconds measured, default 4).
//
// Targets: <= 100 draw calls, <= 150k triangles, <= 64 MB of textures and meshes, <= 2 ms CPU
// per frame on one core, <= 200 MB resident.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchProcess.h"
#include "bench/WindowedHouse.h"
#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"

namespace {

int gWidth = 960, gHeight = 540;
double gSpan = 4;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Every thread of this process onto the core the caller runs on; threads started later
// inherit it from theirs.
bool PinToOneCore() {
    const int core = sched_getcpu();
    if (core < 0) return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    bool all = true;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const pid_t tid = std::atoi(task.path().filename().c_str());
        all = sched_setaffinity(tid, sizeof one, &one) == 0 && all;
    }
    return all && !ec;
}

// The child: one house at one level, the figures as one line on standard output.
int Child(int house, int quality, const std::string& dataDir) {
    bench::WindowedHouse::Options o;
    o.house = house;
    o.quality = quality;
    o.width = gWidth;
    o.height = gHeight;
    o.leadUpTimeScale = 4;  // the menus and the cut-scene are not measured
    o.dataDir = dataDir;
    const auto start = std::chrono::steady_clock::now();
    bench::WindowedHouse game(o);
    std::printf("lead-up wall=%.1f game=%.1f frames=%d\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                engine::Time::time(), engine::Time::frameCount());
    if (!game.error().empty()) {
        std::printf("budget-error %s\n", game.error().c_str());
        return 1;
    }
    if (!PinToOneCore()) {
        std::printf("budget-error cannot pin to one core\n");
        return 1;
    }
    engine::Engine& engine = game.engine();
    engine::Display& display = game.display();
    std::vector<double> frameCpu, renderCpu;
    int draws = 0, worldDraws = 0, uiDraws = 0, triangles = 0, programs = 0, frames = 0;
    int64_t gpuBytes = 0, textureBytes = 0, meshBytes = 0;
    const int span = static_cast<int>(gSpan * 60);
    for (; frames < span && !bench::WindowedHouse::over(); ++frames) {
        const double c0 = ThreadCpuMs();
        engine.RunFrame();
        frameCpu.push_back(ThreadCpuMs() - c0);
        display.WaitForGpu();  // the software GPU's own work stays out of the next frame
        const engine::Display::FrameStats& s = display.stats();
        renderCpu.push_back(s.cpuMs);
        if (s.drawCalls > draws) {
            draws = s.drawCalls;
            worldDraws = s.worldDrawCalls;
            uiDraws = s.uiDrawCalls;
        }
        triangles = std::max(triangles, s.triangles);
        if (s.textureBytes + s.meshBytes > gpuBytes) {
            gpuBytes = s.textureBytes + s.meshBytes;
            textureBytes = s.textureBytes;
            meshBytes = s.meshBytes;
        }
        programs = std::max(programs, s.shaderPrograms);
    }
    std::printf(
        "budget frames=%d draws=%d world=%d ui=%d triangles=%d texture=%lld mesh=%lld "
        "programs=%d cpu=%.4f cpu95=%.4f render=%.4f render95=%.4f\n",
        frames, draws, worldDraws, uiDraws, triangles, static_cast<long long>(textureBytes),
        static_cast<long long>(meshBytes), programs, Percentile(frameCpu, 0.5),
        Percentile(frameCpu, 0.95), Percentile(renderCpu, 0.5), Percentile(renderCpu, 0.95));
    std::fflush(stdout);
    return 0;
}

double Field(const std::string& line, const char* key) {
    const std::string k = std::string(" ") + key + "=";
    const auto at = line.find(k);
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + k.size());
}

void Budget(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0)) - 1;  // named 1-10, slots 0-9
    const int quality = static_cast<int>(state.range(1));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char size[32], span[32];
    std::snprintf(size, sizeof size, "--budget_size=%dx%d", gWidth, gHeight);
    std::snprintf(span, sizeof span, "--budget_span=%g", gSpan);
    bench::GameRun run;
    for (auto _ : state)
        run = bench::RunGame(
            {"--budget-child", std::to_string(house), std::to_string(quality), size, span}, "",
            "budget", self);
    if (run.markLine.rfind("budget ", 0) != 0) {
        state.SkipWithError(run.markLine.empty() ? "the child said nothing" : run.markLine.c_str());
        return;
    }
    const std::string& l = run.markLine;
    const double mb = 1024.0 * 1024.0;
    state.counters["frames"] = Field(l, "frames");
    state.counters["draw_calls"] = Field(l, "draws");  // the busiest frame's
    state.counters["world_draws"] = Field(l, "world");
    state.counters["ui_draws"] = Field(l, "ui");
    state.counters["triangles"] = Field(l, "triangles");  // the most in a frame
    state.counters["gpu_mb"] = (Field(l, "texture") + Field(l, "mesh")) / mb;
    state.counters["texture_mb"] = Field(l, "texture") / mb;
    state.counters["mesh_mb"] = Field(l, "mesh") / mb;
    state.counters["shaders"] = Field(l, "programs");
    state.counters["cpu_ms"] = Field(l, "cpu");  // the frame's, median
    state.counters["cpu_p95_ms"] = Field(l, "cpu95");
    state.counters["render_cpu_ms"] = Field(l, "render");  // of which drawing
    state.counters["render_cpu_p95_ms"] = Field(l, "render95");
    state.counters["peak_rss_mb"] = run.peakResidentMB;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    std::string dataDir;
    int child = -1, quality = 3;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--budget_size=", 0) == 0) {
            std::sscanf(a.c_str() + 14, "%dx%d", &gWidth, &gHeight);
        } else if (a.rfind("--budget_span=", 0) == 0) {
            gSpan = std::atof(a.c_str() + 14);
        } else if (a == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (a == "--budget-child" && i + 2 < argc) {
            child = std::atoi(argv[i + 1]);
            quality = std::atoi(argv[i + 2]);
            i += 2;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (child >= 0) return Child(child, quality, dataDir);

    // Ultra, High and Very Low: the levels the settings screen offers.
    for (int house = 1; house <= 10; ++house)
        for (int quality : {5, 3, 0})
            benchmark::RegisterBenchmark("Budget", Budget)
                ->Args({house, quality})
                ->ArgNames({"house", "level"})
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
