// Navigation in the real houses and in house 10's plan repeated two and four times: baking a
// house's navigation mesh from its colliders as the level does before its first frame (target:
// house 10 at most 15 ms; four times the house at most 4.5 times house 10's bake), and a path
// query across the house, path plus straight path (target: at most 20 us).

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/BenchLevels.h"
#include "content/levels/LevelNavigation.h"
#include "engine/nav/NavMesh.h"

namespace {

using engine::Vec3;

engine::NavMeshBuildInput BakeInput(const bench::Level& level) {
    auto* nav = level.root->GetComponentInChildren<content::LevelNavigation>(true);
    return nav ? nav->BuildInput() : engine::NavMeshBuildInput{};
}

void Bake(benchmark::State& state, int threads) {
    const int house = static_cast<int>(state.range(0));
    const bench::Level level(house);
    engine::NavMeshBuildInput in = BakeInput(level);
    in.threads = threads;
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMesh::Bake(in);
        polygons = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    state.SetLabel(bench::HouseName(house));
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(in.geometry.triangleCount());
}
// On the cores there are (the tiles side by side), and on one (a phone's busy core).
void BM_NavBakeHouse(benchmark::State& state) {
    Bake(state, 0);
}
void BM_NavBakeHouseOneCore(benchmark::State& state) {
    Bake(state, 1);
}
BENCHMARK(BM_NavBakeHouse)->Apply(bench::AllHouses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NavBakeHouseOneCore)->Apply(bench::House10Sizes)->Unit(benchmark::kMillisecond);

// Between floor cells of the plan: first and last, and pairs from the quarters, so the trips
// cross the house from room to room.
void BM_NavPathQueryHouse(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0));
    const bench::Level level(house);
    const engine::NavMesh* mesh = engine::NavMesh::current();
    if (!mesh) {
        state.SkipWithError("no mesh");
        return;
    }
    const auto floor = bench::HousePlan(house).Find('.');
    auto at = [&](size_t i) {
        return Vec3(static_cast<float>(floor[i].col) + 0.5f, 0,
                    static_cast<float>(floor[i].row) + 0.5f);
    };
    const size_t n = floor.size();
    const std::vector<std::pair<Vec3, Vec3>> trips = {
        {at(0), at(n - 1)},
        {at(n / 4), at(3 * n / 4)},
        {at(n - 1), at(n / 2)},
        {at(n / 2), at(0)},
    };
    engine::NavMeshPath path;
    size_t k = 0, corners = 0;
    for (auto _ : state) {
        const auto& trip = trips[k++ % trips.size()];
        mesh->CalculatePath(trip.first, trip.second, path);
        corners += path.corners.size();
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.SetLabel(bench::HouseName(house));
    state.counters["corners/path"] =
        static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavPathQueryHouse)->Apply(bench::House10Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
