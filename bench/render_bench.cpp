// The renderer in a real window (run it under xvfb-run, or with SDL_VIDEODRIVER=offscreen).
// LitRoom: the lit test room at 1280x720 at three quality levels: the median frame time
// including the GPU's work, and the CPU time per frame spent outside GL (the frame's logic
// plus choosing what to draw), which must stay within 2 ms.
// House: each of the ten houses at the default quality, the bot playing with the flashlight
// on for ten seconds of game time: the most draw calls and shadow maps any frame took
// (targets: at most 100 and 2), and the CPU time outside GL (target: within 2 ms; the bot's
// own thinking is part of the frame's logic, so choosing what to draw is counted apart too).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/WindowedHouse.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTestRoom.h"
#include "engine/runtime/Engine.h"

namespace {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void LitRoom(benchmark::State& state) {
    engine::Engine engine{engine::EngineConfig{}};
    engine::Display::Options o;
    o.vsync = false;
    o.resizable = false;
    engine::Display::Configure(o);
    if (!engine.OpenDisplay()) {
        state.SkipWithError(("no window: " + engine::Display::lastError()).c_str());
        return;
    }
    engine::Platform::SetQualityLevel(static_cast<int>(state.range(0)));
    engine::RenderTestRoom::Register();
    engine::Instantiate(*engine::Resources::Load(engine::RenderTestRoom::kName));
    engine::Display& display = *engine.display();
    for (int i = 0; i < 10; ++i) engine.RunFrame();  // warm up: uploads, merging

    std::vector<double> frame, outsideGl;
    int tick = 0;
    for (auto _ : state) {
        // The lamps flicker as the game's do: colours change every frame.
        for (engine::Light* l : engine::Light::all())
            if (l->type == engine::Light::Type::Point)
                l->intensity = 0.9f + 0.3f * static_cast<float>((tick + 7) % 5) / 5;
        ++tick;
        const double t0 = NowMs();
        engine.RunFrame();
        const double t1 = NowMs();
        display.WaitForGpu();
        const double t2 = NowMs();
        frame.push_back(t2 - t0);
        // Outside GL: the frame minus its GL calls and present (submitMs) and the GPU wait.
        outsideGl.push_back(std::max(0.0, (t1 - t0) - display.stats().submitMs));
    }
    state.counters["median_frame_ms"] = Median(frame);
    state.counters["cpu_outside_gl_ms"] = Median(outsideGl);
    state.counters["draw_calls"] = display.stats().drawCalls;
    state.counters["shadow_maps"] = display.stats().shadowMaps;
    state.counters["triangles"] = display.stats().triangles;
    state.counters["lights"] = display.stats().lights;
    state.counters["prepare_ms"] = display.stats().prepareMs;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void House(benchmark::State& state) {
    bench::WindowedHouse::Options o;
    o.house = static_cast<int>(state.range(0));
    o.quality = 3;
    // Draw calls and CPU time do not depend on the size; a software GPU does.
    o.width = 960;
    o.height = 540;
    bench::WindowedHouse game(o);
    if (!game.error().empty()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    engine::Engine& engine = game.engine();
    engine::Display& display = *engine.display();
    std::vector<double> outsideGl, prepare;
    int maxDraws = 0, maxWorld = 0, maxMaps = 0, frames = 0, peakShadow = 0, peakUi = 0,
        peakMaps = 0;
    double draws = 0;
    for (auto _ : state) {
        for (int i = 0; i < 600 && !engine::Platform::quitRequested(); ++i) {
            const double t0 = NowMs();
            engine.RunFrame();
            const double t1 = NowMs();
            display.WaitForGpu();
            const engine::Display::FrameStats& s = display.stats();
            outsideGl.push_back(std::max(0.0, (t1 - t0) - s.submitMs));
            prepare.push_back(s.prepareMs);
            if (s.drawCalls > maxDraws) {
                maxDraws = s.drawCalls;
                peakShadow = s.shadowDrawCalls;
                peakUi = s.uiDrawCalls;
                peakMaps = s.shadowMaps;
            }
            maxMaps = std::max(maxMaps, s.shadowMaps);
            maxWorld = std::max(maxWorld, s.worldDrawCalls);
            draws += s.drawCalls;
            ++frames;
        }
    }
    state.counters["max_draw_calls"] = maxDraws;
    state.counters["mean_draw_calls"] = draws / std::max(1, frames);
    state.counters["max_world_draw_calls"] = maxWorld;  // the UI's left out
    state.counters["max_shadow_maps"] = maxMaps;
    // Where the busiest frame's draws went.
    state.counters["peak_shadow_draws"] = peakShadow;
    state.counters["peak_ui_draws"] = peakUi;
    state.counters["peak_shadow_maps"] = peakMaps;
    state.counters["cpu_outside_gl_ms"] = Median(outsideGl);
    state.counters["cpu_outside_gl_p95_ms"] = Percentile(outsideGl, 0.95);
    state.counters["prepare_ms"] = Median(prepare);
    state.counters["prepare_p95_ms"] = Percentile(prepare, 0.95);
}

}  // namespace

BENCHMARK(LitRoom)->Arg(5)->Arg(3)->Arg(0)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(House)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
