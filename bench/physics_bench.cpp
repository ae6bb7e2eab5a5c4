// Physics in a house: one fixed step with about 500 static colliders, 5 character movers and 20
// trigger volumes (target: at most 50 us), and a 30 m RaycastAll across it (target: at most
// 5 us). The house is 30 m x 20 m: 5 x 4 rooms of 6 m x 5 m with doorways, floor tiles, a
// ceiling, furniture, and a trigger volume in each room.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchHouse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::Vec3;

using bench::kRoomD;
using bench::kRoomsX;
using bench::kRoomsZ;
using bench::kRoomW;
using bench::kWallH;

class House {
  public:
    House() {
        engine::Log::SetEchoToStderr(false);
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
        bench::HouseBoxes([&](Vec3 centre, Vec3 size) { Static(centre, size); });
        // One ceiling slab and a trigger volume in the middle of each room.
        for (int i = 0; i < kRoomsX; ++i)
            for (int j = 0; j < kRoomsZ; ++j) {
                const Vec3 origin(i * kRoomW, 0, j * kRoomD);
                Static(origin + Vec3(kRoomW / 2, kWallH + 0.1f, kRoomD / 2),
                       Vec3(kRoomW, 0.2f, kRoomD));
                engine::ColliderDef def = engine::colliders::Box(Vec3(2, 2, 2));
                def.isStatic = true;
                def.isTrigger = true;
                Make("Volume", origin + Vec3(kRoomW / 2, 1, kRoomD / 2), def);
            }
        for (int k = 0; k < 5; ++k) {
            auto& o = engine::CreateGameObject("Walker" + std::to_string(k));
            o.transform().SetPosition(Vec3((k + 0.5f) * kRoomW, 0.05f, kRoomD * 1.5f));
            movers_.push_back(&o.AddComponent<engine::CharacterMover>());
        }
        physics().Step(0.02f);
        physics().DispatchTriggers();
    }

    engine::PhysicsWorld& physics() { return engine_->physics(); }
    size_t staticCount() const { return statics_; }

    // Each walker circles its room, through its trigger volume and into the furniture.
    void MoveWalkers(float t) {
        for (size_t k = 0; k < movers_.size(); ++k) {
            const float a = t * 1.3f + static_cast<float>(k);
            movers_[k]->SimpleMove(Vec3(std::cos(a), 0, std::sin(a)) * 3.0f, 0.02f);
        }
    }

  private:
    engine::GameObject& Make(const char* name, const Vec3& at, const engine::ColliderDef& def) {
        auto& o = engine::CreateGameObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::Collider>(def);
        return o;
    }
    void Static(const Vec3& at, const Vec3& size) {
        engine::ColliderDef def = engine::colliders::Box(size);
        def.isStatic = true;
        Make("Static", at, def);
        ++statics_;
    }
    std::unique_ptr<engine::Engine> engine_;
    std::vector<engine::CharacterMover*> movers_;
    size_t statics_ = 0;
};

// The whole fixed step as the frame runs it for this house: the walkers move (sweeps), then
// the world steps and dispatches the trigger callbacks.
void BM_PhysicsFixedStepHouse(benchmark::State& state) {
    House house;
    float t = 0;
    for (auto _ : state) {
        house.MoveWalkers(t);
        house.physics().Step(0.02f);
        house.physics().DispatchTriggers();
        t += 0.02f;
    }
    state.counters["static"] = static_cast<double>(house.staticCount());
    state.counters["colliders"] = static_cast<double>(house.physics().colliderCount());
}
BENCHMARK(BM_PhysicsFixedStepHouse)->Unit(benchmark::kMicrosecond);

// The world's own part of the step (following moved objects, trigger overlaps, dispatch).
void BM_PhysicsStepAndDispatchOnly(benchmark::State& state) {
    House house;
    float t = 0;
    for (auto _ : state) {
        state.PauseTiming();
        house.MoveWalkers(t);
        state.ResumeTiming();
        house.physics().Step(0.02f);
        house.physics().DispatchTriggers();
        t += 0.02f;
    }
}
BENCHMARK(BM_PhysicsStepAndDispatchOnly)->Unit(benchmark::kMicrosecond);

// A 30 m sight ray along the long side of the house, through its walls and furniture.
void BM_RaycastAll30m(benchmark::State& state) {
    House house;
    std::vector<engine::RaycastHit> hits;
    size_t count = 0;
    int k = 0;
    for (auto _ : state) {
        const float z = 1.2f + static_cast<float>(k++ % 16);
        house.physics().RaycastAll(Vec3(0.1f, 1.0f, z), Vec3(1, 0, 0.02f), 30.0f,
                                   engine::kAllLayers, false, hits);
        count += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits/ray"] =
        static_cast<double>(count) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll30m)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
