// Engine core costs: a frame's behaviour updates and routine checks, and Instantiate + Destroy
// of a template. Targets: <= 50 ns per behaviour update, <= 100 ns per waiting routine check,
// <= 20 us per Instantiate + Destroy pair of a 20-object template.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kRoutines = 1000;

// The cheapest real behaviour: one Update that does a little work.
class Spinner : public engine::Script {
  public:
    void Update() override { angle += engine::Time::deltaTime() * 90.0f; }
    float angle = 0;
};

// Holds a routine that waits far longer than the benchmark runs.
class Sleeper : public engine::Script {
  public:
    void Start() override { StartCoroutine("Sleep", Sleep()); }
    engine::Routine Sleep() { co_await engine::WaitForSeconds(1e9); }
};

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.headless = true;
    return std::make_unique<engine::Engine>(config);
}

void Populate(engine::Engine& e, bool spinners, bool sleepers) {
    for (int i = 0; i < kObjects; ++i) {
        auto& obj = engine::CreateGameObject("Object" + std::to_string(i));
        if (spinners) obj.AddComponent<Spinner>();
        if (sleepers && i < kRoutines) obj.AddComponent<Sleeper>();
    }
    e.RunFrame();  // Start: the routines begin their waits
}

// The Update pass over 1,000 behaviours.
void BM_BehaviourUpdate(benchmark::State& state) {
    auto e = MakeEngine();
    Populate(*e, true, false);
    for (auto _ : state) e->world().RunUpdate();
    state.counters["per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourUpdate);

// The routine pass over 1,000 routines waiting on WaitForSeconds, a new frame each time.
void BM_WaitingRoutineCheck(benchmark::State& state) {
    auto e = MakeEngine();
    Populate(*e, false, true);
    for (auto _ : state) {
        engine::Time::BeginFrame(engine::Time::kHeadlessFrameTicks);
        e->world().RunRoutines();
    }
    state.counters["per_check"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitingRoutineCheck);

// A whole headless frame with both: 1,000 updating behaviours and 1,000 waiting routines.
void BM_FrameWithBehavioursAndRoutines(benchmark::State& state) {
    auto e = MakeEngine();
    Populate(*e, true, true);
    for (auto _ : state) e->RunFrame();
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehavioursAndRoutines);

// Instantiate a 20-object template (a root, four branches of four, one script on each
// object) and destroy it at the end of the frame.
void BM_InstantiateDestroy20(benchmark::State& state) {
    auto e = MakeEngine();
    auto t = engine::MakeTemplate("Crate", [](engine::GameObject& root) {
        root.AddComponent<Spinner>();
        for (int b = 0; b < 4; ++b) {
            auto& branch = engine::CreateGameObject("Branch", &root.transform());
            branch.AddComponent<Spinner>();
            for (int l = 0; l < 3; ++l)
                engine::CreateGameObject("Leaf", &branch.transform()).AddComponent<Spinner>();
        }
        engine::CreateGameObject("Lid", &root.transform()).AddComponent<Spinner>();
        engine::CreateGameObject("Base", &root.transform()).AddComponent<Spinner>();
        engine::CreateGameObject("Label", &root.transform()).AddComponent<Spinner>();
    });
    // The rest of a scene around it.
    Populate(*e, true, false);
    for (auto _ : state) {
        engine::GameObject& copy = engine::Instantiate(*t);
        engine::Destroy(copy);
        e->world().FlushDestroyed();
    }
    state.counters["per_pair"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateDestroy20);

}  // namespace

BENCHMARK_MAIN();
