// The lit test room at 1280x720 in a real window (run it under xvfb-run, or with
// SDL_VIDEODRIVER=offscreen): the median frame time including the GPU's work, and the CPU time
// per frame spent outside GL (the frame's logic plus choosing what to draw), which must stay
// within 2 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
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
    state.counters["lights"] = display.stats().lights;
    state.counters["prepare_ms"] = display.stats().prepareMs;
}

}  // namespace

BENCHMARK(LitRoom)->Arg(5)->Arg(3)->Arg(0)->Iterations(300)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
