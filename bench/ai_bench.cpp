// The ghost girl's cost while she really chases the player through house 10 (the counter
// "chasing_share" says in how many of the timed frames she was after him and moving): one
// behaviour pass (the sight test with its ray, the registry's closest-target search, and a
// travel order to the agent; target at most 20 us), and a whole frame (target at most 25 us;
// in house 10's plan repeated four times, with the same characters, at most 1.3 times that).
// Also the creation of a level with its navigation mesh's bake (target at most 30 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchLevels.h"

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
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace {

// A house in play with the ghost girl out and hunting, and a player she never catches: while
// she is more than 4 m off he stands still; nearer, he is taken to a floor cell of the plan
// about 12 m from her, a lap, so she keeps running after him, as far in any house. He cannot be
// hurt, so no death ends the chase. A frame counts as chasing when she is after him (he is her
// target and she sees, hears or hunts him) and moving.
struct ChaseHouse : bench::Level {
    game::AI* ghost = nullptr;
    kit::PlayerController* player = nullptr;
    std::vector<engine::Vec3> spots;  // floor cells to be taken to
    int64_t frames = 0, chasing = 0, laps = 0;
    bool ready = false;

    explicit ChaseHouse(int house) : Level(house) {
        if (!ToPlay()) return;
        auto* lm = root->GetComponent<game::LevelManager>();
        kit::Player* p = lm->MyPlayer.get();
        ghost = lm->GrudgeGirl ? lm->GrudgeGirl->GetComponent<game::AI>() : nullptr;
        player = p ? p->gameObject().GetComponentInChildren<kit::PlayerController>(true) : nullptr;
        if (!ghost || !player) return;
        p->invulnerable = true;
        ghost->huntPlayer = true;
        const auto plan = bench::HousePlan(house);
        for (const auto& c : plan.Find('.'))
            if (c.col % 3 == 0 && c.row % 3 == 0)
                spots.emplace_back(static_cast<float>(c.col) + 0.5f, 0.05f,
                                   static_cast<float>(c.row) + 0.5f);
        ready = !spots.empty();
    }

    // Before each frame: a lap when she is near; after it, whether she chased.
    void Lap() {
        const engine::Vec3 her = ghost->transform().position();
        const engine::Vec3 him = player->transform().position();
        if (engine::math::Distance(her, him) > 4.0f) return;
        // As far from her in a large house as in a small one: the spot nearest to 12 m off.
        const engine::Vec3* far = &spots[0];
        auto off = [&](const engine::Vec3& s) {
            return std::abs(engine::math::Distance(s, her) - 12.0f);
        };
        for (const auto& s : spots)
            if (off(s) < off(*far)) far = &s;
        player->Teleport(*far);
        ++laps;
    }
    void Frame() {
        Lap();
        const engine::Vec3 before = ghost->transform().position();
        engine->RunFrame();
        ++frames;
        const bool onHim = ghost->target.get() == &player->gameObject();
        const bool after = ghost->targetVisible || ghost->pursueTarget || ghost->huntPlayer;
        if (onHim && after && engine::math::Distance(before, ghost->transform().position()) > 0)
            ++chasing;
    }
    void Count(benchmark::State& state, int house) {
        state.SetLabel(bench::HouseName(house));
        state.counters["chasing_share"] =
            frames ? static_cast<double>(chasing) / static_cast<double>(frames) : 0.0;
        state.counters["laps"] = static_cast<double>(laps);
        if (!ready) state.SkipWithError("no chase: play never started or nobody to chase");
    }
};

// Her behaviour pass alone, mid-chase: the sight test with its ray, the registry's closest-
// target search and the travel order to her agent; a frame runs between passes, so she and
// he keep moving.
void BM_GhostBehaviourPass(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0));
    ChaseHouse h(house);
    if (!h.ready) return h.Count(state, house);
    game::AI& ai = *h.ghost;
    auto* registry = ai.NPCRegistry.get();
    for (auto _ : state) {
        state.PauseTiming();
        h.Frame();
        state.ResumeTiming();
        ai.CanSeeTarget();
        if (registry)
            registry->FindClosestTarget(ai.gameObject(), ai, ai.transform().position(),
                                        ai.attackRangeAmt, ai.factionNum);
        if (ai.target) ai.TravelToPoint(ai.target->transform().position());
        benchmark::DoNotOptimize(ai.targetVisible);
    }
    h.Count(state, house);
}
BENCHMARK(BM_GhostBehaviourPass)->Arg(bench::kHouse10)->Unit(benchmark::kMicrosecond);

// All logic, physics and navigation of one frame, nothing drawn, while she chases him through
// the house; house 10 and its larger copies (same characters: the frame should not grow).
void BM_LargestLevelFrameWhileChased(benchmark::State& state) {
    const int house = static_cast<int>(state.range(0));
    ChaseHouse h(house);
    if (!h.ready) return h.Count(state, house);
    for (auto _ : state) h.Frame();
    h.Count(state, house);
}
BENCHMARK(BM_LargestLevelFrameWhileChased)
    ->Apply(bench::House10Sizes)
    ->Unit(benchmark::kMicrosecond);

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
