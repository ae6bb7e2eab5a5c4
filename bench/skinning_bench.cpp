// The ghost girl's pose on the CPU, as the renderer asks for it once per drawn frame: two clips
// sampled and cross-faded, then her 33 joints' matrices. A phone's frame has room for a few
// figures of this at well under a tenth of a millisecond each.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/DataRoot.h"
#include "engine/render/Model.h"

namespace {

void PoseGhostGirl(benchmark::State& state) {
    std::string error;
    auto model = engine::Model::Read(engine::DataRoot::Asset("models/ghost_girl.glb"), error);
    if (!model) {
        state.SkipWithError(("no model: " + error).c_str());
        return;
    }
    const int walk = model->FindClip("walk"), run = model->FindClip("run");
    engine::Model::Pose from = model->RestPose(), to = model->RestPose(), mixed;
    std::vector<engine::Mat4> joints;
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        model->Sample(walk, t - static_cast<int>(t / 1.3f) * 1.3f, from);
        model->Sample(run, t - static_cast<int>(t / 0.6f) * 0.6f, to);
        engine::Model::Blend(from, to, 0.5f, mixed);
        model->JointMatrices(mixed, engine::Mat4(1), joints);
        benchmark::DoNotOptimize(joints.data());
    }
    state.counters["joints"] = static_cast<double>(joints.size());
}
BENCHMARK(PoseGhostGirl)->Unit(benchmark::kMicrosecond);

void ReadGhostGirl(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto model = engine::Model::Read(engine::DataRoot::Asset("models/ghost_girl.glb"), error);
        benchmark::DoNotOptimize(model.get());
    }
}
BENCHMARK(ReadGhostGirl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
