#pragma once

// The houses the benchmarks use: the ten shipped ones by slot (0-9), and house 10's plan
// repeated two and four times over (bench/houses/x2 and x4, made by bench/houses/repeat_plan.py;
// the same characters, so a figure of the larger ones over house 10's shows what grows with the
// house). A Level is one of them built and started in a headless engine, nothing drawn.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/runtime/Engine.h"
#include "game/gameplay/LevelManager.h"
#include "kit/player/Player.h"

namespace bench {

constexpr int kHouse10 = 9, kHouse10x2 = 10, kHouse10x4 = 11;

inline std::string HouseName(int house) {
    if (house == kHouse10x2) return "house 10 x2";
    if (house == kHouse10x4) return "house 10 x4";
    return "house " + std::to_string(house + 1);
}

inline std::string HouseFile(int house) {
    if (house == kHouse10x2) return HH_BENCH_HOUSES "/x2/level10.txt";
    if (house == kHouse10x4) return HH_BENCH_HOUSES "/x4/level10.txt";
    return content::LevelFileFor(house);
}

inline content::LevelPlan HousePlan(int house) {
    content::LevelPlan plan;
    std::vector<content::LevelIssue> issues;
    content::LoadLevelPlan(HouseFile(house), plan, issues);
    return plan;
}

// Every house, or house 10 and its larger copies.
inline void AllHouses(benchmark::internal::Benchmark* b) {
    for (int house = 0; house <= kHouse10x4; ++house) b->Arg(house);
}
inline void House10Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kHouse10)->Arg(kHouse10x2)->Arg(kHouse10x4);
}

// A house built from its plan and started: its navigation mesh baked, the opening cut-scene
// still to come (the ghost girl not yet out).
struct Level {
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* root = nullptr;

    explicit Level(int house) {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        auto t = content::BuildLevelTemplate(HousePlan(house), "Level");
        root = &engine::Instantiate(*t);
        for (int i = 0; i < 3; ++i) engine->RunFrame();
    }
    // Runs the opening until play starts (the player placed) and lets the ghost girl out.
    // False when play never starts.
    bool ToPlay() {
        auto* lm = root->GetComponent<game::LevelManager>();
        if (!lm) return false;
        for (int i = 0; i < 60 * 60 && !lm->MyPlayer.get(); ++i) engine->RunFrame();
        if (!lm->MyPlayer.get()) return false;
        if (engine::GameObject* g = lm->GrudgeGirl.get()) g->SetActive(true);
        for (int i = 0; i < 30; ++i) engine->RunFrame();
        return true;
    }
    ~Level() {
        engine.reset();
        engine::Resources::Clear();
        engine::SceneManager::ClearRegistry();
    }
};

}  // namespace bench
