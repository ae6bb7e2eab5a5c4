// Tweens, animators and audio voices at the counts a busy level might reach, and loading the
// game's sounds from disk (part of every cold launch).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using namespace engine;

// 200 objects each scaling and turning, the pair restarted whenever it ends.
void BM_TweenUpdate(benchmark::State& state) {
    // Echo goes off before the engine exists, so log lines written to stderr don't add to the cost
    // being measured.
    Log::SetEchoToStderr(false);
    Engine engine(EngineConfig{});
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) objects.push_back(&CreateGameObject("T" + std::to_string(i)));
    int64_t frame = 0;
    for (auto _ : state) {
        // No tweens run yet on the first pass, so this also starts the first batch. Later batches
        // wait until the last tween of the previous one has ended, and the pass that restarts them
        // pays for creating all 400 as well as for its frame.
        if (engine.tweens().activeCount() == 0) {
            for (GameObject* o : objects) {
                // The frame number's parity picks the targets: an even frame, such as frame 0,
                // heads for scale 0 and yaw 0, an odd one for scale 1 and yaw 90.
                Tween::ScaleTo(*o, TweenHash{{"scale", Vec3(frame % 2 ? 1.0f : 0.0f)},
                                             {"time", 0.5f},
                                             {"easeType", EaseType::easeOutQuart}});
                Tween::RotateTo(*o, TweenHash{{"rotation", Vec3(0, frame % 2 ? 90 : 0, 0)},
                                              {"time", 0.5f},
                                              {"easetype", EaseType::easeOutQuint}});
            }
        }
        engine.RunFrame();
        ++frame;
    }
    // Two tweens on each of 200 objects make 400 items a pass.
    state.SetItemsProcessed(state.iterations() * 400);
}
BENCHMARK(BM_TweenUpdate);

// 100 animators of the ghost girl's shape, their integer changing every few frames.
void BM_AnimatorStep(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(EngineConfig{});
    auto c = std::make_shared<AnimatorController>("NPC");
    c->AddParameter("AnimState", AnimatorParameterType::Int)
        .AddParameter("Attack", AnimatorParameterType::Trigger);
    const char* names[] = {"Idle", "Walk", "Run", "Attack"};
    for (const char* n : names) c->AddState({.name = n, .length = 0.8f, .events = {{1, "Step"}}});
    // The index ties the integer to the state: AnimState 2 leads to names[2], "Run". Reordering
    // names changes which value selects which state.
    for (int i = 0; i < 4; ++i)
        c->AddTransition({.to = names[i],
                          .conditions = {{"AnimState", AnimatorConditionMode::Equals, float(i)}}});
    std::vector<Animator*> animators;
    int steps = 0;
    for (int i = 0; i < 100; ++i) {
        Animator& a = CreateGameObject("A" + std::to_string(i)).AddComponent<Animator>(c);
        a.BindEvent("Step", [&steps] { ++steps; });
        animators.push_back(&a);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        // Each animator keeps a value for 7 passes, then takes the next, wrapping after 3. Adding
        // i staggers them, 25 animators to a value: number 5 gets 1 at frame 0 and 2 at frame 7.
        for (size_t i = 0; i < animators.size(); ++i)
            animators[i]->SetInteger("AnimState", static_cast<int>((frame / 7 + i) % 4));
        // Stepped directly rather than through RunFrame, so the rest of a frame stays out of the
        // timing.
        for (Animator* a : animators) a->Step(1.0f / 60);
        ++frame;
    }
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimatorStep);

// 64 voices in the world, moving, on the silent backend: the audio system's own cost.
void BM_AudioUpdate(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Engine engine(EngineConfig{});
    // One minute of mono silence, built once before the timed loop and given to all 64 sources.
    // Looping keeps the voices from running out during a long run.
    auto clip = AudioClip::FromSamples("tone", std::vector<int16_t>(44100 * 60, 0), 1, 44100);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
        AudioSourceDef def;
        def.clip = clip;
        def.loop = true;
        def.spatialBlend = 1;
        def.maxDistance = 10;
        AudioSource& s = CreateGameObject("S" + std::to_string(i)).AddComponent<AudioSource>(def);
        s.Play();
        sources.push_back(&s);
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (AudioSource* s : sources) s->transform().SetPosition(Vec3(x, 0, 1));
        engine.audio().Update();
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_AudioUpdate);

// Every sound the game ships, read and decoded from disk.
void BM_LoadGameSoundsCold(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const char* names[] = {
        "button_click",    "level_complete",  "level_failed",    "menu_music",    "gameplay_music",
        "ambience",        "pickup",          "picture_thud",    "door_creak",    "footstep_wood_1",
        "footstep_wood_2", "footstep_wood_3", "footstep_wood_4", "ghost_alert_1", "ghost_alert_2",
        "ghost_alert_3",   "ghost_taunt_1",   "ghost_taunt_2",   "ghost_taunt_3"};
    for (auto _ : state) {
        // Without this, every pass after the first could be served from the clip cache. The
        // operating system may still hold the files in memory, so cold here refers to the engine's
        // own cache.
        AudioClip::ClearCache();
        for (const char* n : names) benchmark::DoNotOptimize(AudioClip::Load(n));
    }
}
// One iteration covers the whole list, so the reported time is for all 19 sounds together.
BENCHMARK(BM_LoadGameSoundsCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
