// Physics in the real houses and in house 10's plan repeated two and four times, with the
// house's own colliders, triggers and characters: one fixed step as the frame runs it, the
// characters walking (target: at most 50 us; four times the house at most 1.3 times house 10's
// step), and a 30 m RaycastAll through walls and furniture (target: at most 5 us).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchLevels.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vec3;

struct PhysicsHouse : bench::Level {
    std::vector<engine::CharacterMover*> movers;  // the player
    engine::GameObject* ghost = nullptr;          // walked by her agent: moved, not swept
    engine::Vec3 ghostFrom{0};
    bool playing = false;

    explicit PhysicsHouse(int house) : Level(house) {
        playing = ToPlay();
        for (auto* m : root->GetComponentsInChildren<engine::CharacterMover>()) movers.push_back(m);
        if (auto* lm = root->GetComponent<game::LevelManager>(); lm && lm->GrudgeGirl.get()) {
            ghost = lm->GrudgeGirl.get();
            ghostFrom = ghost->transform().position();
        }
    }
    engine::PhysicsWorld& physics() { return engine->physics(); }

    // Each character walks a circle of its own, into walls and furniture where it meets them.
    void MoveCharacters(float t) {
        for (size_t k = 0; k < movers.size(); ++k) {
            const float a = t * 1.3f + static_cast<float>(k);
            movers[k]->SimpleMove(Vec3(std::cos(a), 0, std::sin(a)) * 3.0f, 0.02f);
        }
        if (ghost)
            ghost->transform().SetPosition(ghostFrom + Vec3(std::cos(t), 0, std::sin(t)) * 0.5f);
    }
    void Count(benchmark::State& state, int house) {
        state.SetLabel(bench::HouseName(house));
        state.counters["colliders"] = static_cast<double>(physics().colliderCount());
        state.counters["characters"] = static_cast<double>(movers.size() + (ghost ? 1 : 0));
        if (!playing) state.SkipWithError("play never started");
    }
};

// The whole fixed step: the characters move (sweeps), then the world steps and dispatches the
// trigger callbacks.
void BM_PhysicsFixedStepHouse(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0));
    PhysicsHouse h(house);
    float t = 0;
    for (auto _ : state) {
        h.MoveCharacters(t);
        h.physics().Step(0.02f);
        h.physics().DispatchTriggers();
        t += 0.02f;
    }
    h.Count(state, house);
}
BENCHMARK(BM_PhysicsFixedStepHouse)->Apply(bench::AllHouses)->Unit(benchmark::kMicrosecond);

// The world's own part of the step (following moved objects, trigger overlaps, dispatch).
void BM_PhysicsStepAndDispatchOnly(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0));
    PhysicsHouse h(house);
    float t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        h.MoveCharacters(t);
        state.ResumeTiming();
        h.physics().Step(0.02f);
        h.physics().DispatchTriggers();
        t += 0.02f;
    }
    h.Count(state, house);
}
BENCHMARK(BM_PhysicsStepAndDispatchOnly)->Apply(bench::House10Sizes)->Unit(benchmark::kMicrosecond);

// A 30 m sight ray across the house at eye height, row by row through its rooms.
void BM_RaycastAll30m(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0));
    PhysicsHouse h(house);
    std::vector<engine::RaycastHit> hits;
    size_t count = 0;
    int k = 0;
    for (auto _ : state) {
        const float z = 8.5f + static_cast<float>(k++ % 20);
        h.physics().RaycastAll(Vec3(3.5f, 1.5f, z), Vec3(1, 0, 0.02f), 30.0f, engine::kAllLayers,
                               false, hits);
        count += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetLabel(bench::HouseName(house));
    state.counters["hits/ray"] =
        static_cast<double>(count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll30m)->Apply(bench::House10Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
