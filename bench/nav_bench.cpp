// Navigation in a single-storey house of 30 m x 20 m (5 x 4 rooms of 6 m x 5 m with 1 m
// doorways, furniture along the walls, a ceiling): baking its navigation mesh (target: at most
// 40 ms) and a path query across it, path plus straight path (target: at most 20 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchHouse.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace {

using engine::Vec3;

engine::NavMeshBuildInput House() {
    engine::NavMeshBuildInput in;
    in.name = "BenchHouse";
    auto& g = in.geometry;
    bench::HouseBoxes([&](Vec3 centre, Vec3 size) { g.AddBox(centre, size); });
    const float w = bench::kRoomsX * bench::kRoomW, d = bench::kRoomsZ * bench::kRoomD;
    g.AddBox(Vec3(w / 2, bench::kWallH + 0.1f, d / 2), Vec3(w, 0.2f, d));
    return in;
}

void BM_NavBakeHouse(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::NavMeshBuildInput in = House();
    in.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = engine::NavMesh::Bake(in);
        polygons = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(in.geometry.triangleCount());
}
// The default cell size (0.15 m) and the two ends of the usual range.
BENCHMARK(BM_NavBakeHouse)->Arg(15)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

// From room to room across the house: corner to corner, and a few shorter ones.
void BM_NavPathQueryHouse(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    const auto mesh = engine::NavMesh::Bake(House());
    if (!mesh) {
        state.SkipWithError("no mesh");
        return;
    }
    const std::vector<std::pair<Vec3, Vec3>> trips = {
        {Vec3(3, 0, 2.5f), Vec3(27, 0, 17.5f)},
        {Vec3(27, 0, 2.5f), Vec3(3, 0, 17.5f)},
        {Vec3(15, 0, 2.5f), Vec3(15, 0, 17.5f)},
        {Vec3(3, 0, 12.5f), Vec3(21, 0, 7.5f)},
    };
    engine::NavMeshPath path;
    size_t k = 0, corners = 0;
    for (auto _ : state) {
        const auto& trip = trips[k++ % trips.size()];
        mesh->CalculatePath(trip.first, trip.second, path);
        corners += path.corners.size();
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners/path"] =
        static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavPathQueryHouse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
