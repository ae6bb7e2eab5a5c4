// The ghost girl's cost: one behaviour pass (the sight test with its ray, the registry's
// closest-target search, and a travel order to the agent) in the largest house, with the player
// in view. Target: at most 20 us a pass. Also a whole frame of the largest house while she
// chases (at most 250 us) and the creation of a level (at most 100 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "content/Content.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "game/characters/AI.h"
#include "game/gameplay/LevelManager.h"
#include "kit/npc/NpcRegistry.h"

namespace {

struct House {
    std::unique_ptr<engine::Engine> engine;
    game::AI* ghost = nullptr;
    engine::GameObject* level = nullptr;

    explicit House(int slot) {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        content::LevelPlan plan;
        std::vector<content::LevelIssue> issues;
        content::LoadLevelPlan(content::LevelFileFor(slot), plan, issues);
        auto t = content::BuildLevelTemplate(plan, "Level");
        level = &engine::Instantiate(*t);
        for (int i = 0; i < 3; ++i) engine->RunFrame();
        auto* lm = level->GetComponent<game::LevelManager>();
        engine::GameObject* g = lm->GrudgeGirl.get();
        g->SetActive(true);
        for (int i = 0; i < 90; ++i) engine->RunFrame();  // spawned, warmed up
        ghost = g->GetComponent<game::AI>();
    }
    ~House() {
        engine.reset();
        engine::Resources::Clear();
        engine::SceneManager::ClearRegistry();
    }
};

void BM_GhostBehaviourPass(benchmark::State& state) {
    House house(9);
    game::AI& ai = *house.ghost;
    auto* registry = ai.NPCRegistry.get();
    for (auto _ : state) {
        ai.CanSeeTarget();
        if (registry)
            registry->FindClosestTarget(ai.gameObject(), ai, ai.transform().position(),
                                        ai.attackRangeAmt, ai.factionNum);
        if (ai.target) ai.TravelToPoint(ai.target->transform().position());
        benchmark::DoNotOptimize(ai.targetVisible);
    }
}
BENCHMARK(BM_GhostBehaviourPass)->Unit(benchmark::kMicrosecond);

void BM_LargestLevelFrameWhileChased(benchmark::State& state) {
    // All logic, physics and navigation of one frame, nothing drawn; she hunts the player.
    House house(9);
    for (auto _ : state) house.engine->RunFrame();
    state.counters["chasing"] = house.ghost->target ? 1 : 0;
}
BENCHMARK(BM_LargestLevelFrameWhileChased)->Unit(benchmark::kMicrosecond);

void BM_LevelCreation(benchmark::State& state) {
    // Template, geometry, colliders and the navigation mesh (baked before the first frame).
    engine::Log::SetEchoToStderr(false);
    engine::EngineConfig config;
    config.headless = true;
    engine::Engine engine(config);
    content::LevelPlan plan;
    std::vector<content::LevelIssue> issues;
    content::LoadLevelPlan(content::LevelFileFor(static_cast<int>(state.range(0))), plan, issues);
    auto t = content::BuildLevelTemplate(plan, "Level");
    for (auto _ : state) {
        engine::GameObject& level = engine::Instantiate(*t);
        engine.RunFrame();  // Start: the mesh is baked
        state.PauseTiming();
        engine::Destroy(level);
        engine.RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelCreation)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
