// Navigation in a single-storey house of 30 m x 20 m (5 x 4 rooms of 6 m x 5 m with 1 m
// doorways, furniture along the walls, a ceiling): baking its navigation mesh (target: at most
// 40 ms) and a path query across it, path plus straight path (target: at most 20 us).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

namespace {

using engine::Vec3;

constexpr int kRoomsX = 5, kRoomsZ = 4;
constexpr float kRoomW = 6, kRoomD = 5, kWallH = 3, kWall = 0.2f, kDoor = 1.0f;

engine::NavMeshBuildInput House() {
    engine::Random::Seed(3);
    engine::NavMeshBuildInput in;
    in.name = "BenchHouse";
    auto& g = in.geometry;
    const float w = kRoomsX * kRoomW, d = kRoomsZ * kRoomD;
    for (float x = 1; x < w; x += 2)
        for (float z = 1; z < d; z += 2) g.AddBox(Vec3(x, -0.1f, z), Vec3(2, 0.2f, 2));
    g.AddBox(Vec3(w / 2, kWallH + 0.1f, d / 2), Vec3(w, 0.2f, d));
    auto wall = [&](const Vec3& start, const Vec3& dir, float length, bool door) {
        const Vec3 across = Vec3(dir.z, 0, dir.x) * kWall;
        auto piece = [&](float from, float to, float y0, float y1) {
            g.AddBox(start + dir * ((from + to) / 2) + Vec3(0, (y0 + y1) / 2, 0),
                     dir * (to - from) + across + Vec3(0, y1 - y0, 0));
        };
        if (!door) {
            piece(0, length, 0, kWallH);
            return;
        }
        const float a = (length - kDoor) / 2, b = a + kDoor;
        piece(0, a, 0, kWallH);
        piece(b, length, 0, kWallH);
        piece(a, b, 2.1f, kWallH);
    };
    for (int j = 0; j <= kRoomsZ; ++j)
        for (int i = 0; i < kRoomsX; ++i)
            wall(Vec3(i * kRoomW, 0, j * kRoomD), Vec3(1, 0, 0), kRoomW, j > 0 && j < kRoomsZ);
    for (int i = 0; i <= kRoomsX; ++i)
        for (int j = 0; j < kRoomsZ; ++j)
            wall(Vec3(i * kRoomW, 0, j * kRoomD), Vec3(0, 0, 1), kRoomD, i > 0 && i < kRoomsX);
    for (int i = 0; i < kRoomsX; ++i)
        for (int j = 0; j < kRoomsZ; ++j)
            for (int k = 0; k < 13; ++k) {
                const Vec3 size(engine::Random::Range(0.4f, 1.2f),
                                engine::Random::Range(0.4f, 2.0f),
                                engine::Random::Range(0.4f, 1.2f));
                const float along = engine::Random::Range(1.0f, kRoomW - 1.0f);
                const Vec3 at = k % 2 ? Vec3(along, 0, 0.8f) : Vec3(along, 0, kRoomD - 0.8f);
                g.AddBox(Vec3(i * kRoomW, 0, j * kRoomD) + at + Vec3(0, size.y / 2, 0), size);
            }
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
