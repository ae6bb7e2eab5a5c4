#include "engine/runtime/Engine.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/DialogKit.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/runtime/ProcessState.h"
#include "engine/ui/UIInput.h"

namespace engine {

namespace {
Engine* theEngine = nullptr;
uint64_t lastSerial = 0;

int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Engine::Engine(const EngineConfig& config) : config_(config) {
    HH_ASSERT(theEngine == nullptr, "only one engine runs at a time");
    theEngine = this;
    serial_ = ++lastSerial;
    ProcessState::Reset();
    Input::SetUI(&UIInput());  // pointers and the menus' keys reach the screen's UI
    Random::Seed(config.seed);
    fixedFrameTime_ = config.headless;
    prefs_ = std::make_unique<PreferenceStore>(config.dataDir);
    PreferenceStore::SetInstance(prefs_.get());
    physics_ = std::make_unique<PhysicsWorld>();
    audio_ = std::make_unique<AudioSystem>(config.headless);
    tweens_ = std::make_unique<TweenSystem>();
    video_ = std::make_unique<VideoPlayer>(!config.headless);
    world_ = std::make_unique<World>();
}

bool Engine::OpenDisplay() {
    display_ = std::make_unique<Display>();
    display_->SetLifecycleHandler([](Display::Lifecycle change) {
        switch (change) {
            case Display::Lifecycle::Background:
                AppLifecycle::SetInBackground(true);  // saves the store on the way out
                break;
            case Display::Lifecycle::Foreground:
                AppLifecycle::SetInBackground(false);
                break;
            case Display::Lifecycle::FocusLost:
                AppLifecycle::SetFocused(false);
                break;
            case Display::Lifecycle::FocusGained:
                AppLifecycle::SetFocused(true);
                break;
        }
    });
    if (display_->Open()) return true;
    display_.reset();
    return false;
}

Engine::~Engine() {
    display_.reset();
    world_.reset();  // OnDisable / OnDestroy of everything still alive
    // The level that baked the current navigation mesh is gone; a relaunch bakes anew.
    NavMesh::SetCurrent(nullptr);
    DialogKit::CloseAll();
    prefs_->Save();
    PreferenceStore::SetInstance(nullptr);
    prefs_.reset();
    EventStream::Flush();
    Input::SetUI(nullptr);
    ProcessState::Reset();
    theEngine = nullptr;
}

Engine* Engine::instance() {
    return theEngine;
}

void Engine::Boot(int firstScene) {
    SceneManager::LoadScene(firstScene);
    world_->ApplyPendingSceneLoad();
    lastFrameNanos_ = NowNanos();
}

int64_t Engine::NextFrameTicks() {
    if (fixedFrameTime_) return fixedFrameTicks_;
    const int64_t now = NowNanos();
    const double seconds = static_cast<double>(now - lastFrameNanos_) * 1e-9;
    lastFrameNanos_ = now;
    return std::clamp<int64_t>(Time::TicksFor(seconds), 1, Time::TicksFor(0.1));
}

void Engine::RunFrame() {
    World& w = *world_;
    // A frame is a game frame, or, while the game's activity is paused (a full-screen ad
    // covers it, the application is in the background), a paused frame: the game clock stands
    // still and the scene gets nothing; only what runs while paused goes on.
    const bool paused = activityPaused();
    const auto scope = paused ? World::PassScope::RunsWhilePaused : World::PassScope::Everything;
    // In the background a player's run sleeps until the window has news, instead of spinning
    // through frames nobody sees (a script's frames go on).
    if (display_ && !fixedFrameTime_ && AppLifecycle::inBackground()) display_->WaitForEvent(250);
    const int64_t frameTicks = NextFrameTicks();
    Time::BeginFrame(frameTicks, !paused);
    // Objects created since the last frame start before any of their per-frame calls, and
    // before input: a tap on a screen that appeared in the last frame reaches the buttons its
    // Start wired, as the player saw them.
    w.RunStartPass(scope);
    if (frameObserver_) frameObserver_->FrameBegins(frameTicks);  // devices feed the player's
    if (display_) display_->PollEvents();
    if (frameObserver_) frameObserver_->DevicesRead();  // feeds are now the frame's own doing
    RunQueuedInput();
    Input::BeginFrame();  // what devices and automation fed since the last frame
    // Zero or more fixed steps of 0.02 s of scaled time; trigger callbacks follow each step.
    while (!paused && Time::TakeFixedStep()) {
        w.RunFixedUpdate();
        physics_->Step(Time::fixedDeltaTime());
        physics_->DispatchTriggers();  // after the step, never from inside it
    }
    w.RunStartPass(scope);  // objects created by the fixed steps
    w.RunUpdate(scope);
    if (!paused) w.RunRoutines();  // timed routines resume after Update, in start order
    if (!paused) tweens_->Update();
    w.RunLateUpdate(scope);
    audio_->Update(paused);
    if (!paused) video_->Update();  // the picture due now, before rendering

    w.ProcessDelayedDestroys();  // due on the game clock: none comes due while paused
    w.FlushDestroyed();          // end-of-frame destruction, never in the middle of a pass
    if (!paused) w.ApplyPendingSceneLoad();  // a load waits for the game's next frame
    prefs_->CommitPending();                 // this frame's preference writes
    if (display_ && !AppLifecycle::inBackground()) display_->Render(w);  // nobody sees it
    EventStream::Flush();
    if (frameObserver_) frameObserver_->FrameEnds();
}

void Engine::QueueInput(std::function<void()> action) {
    queuedInput_.push_back(std::move(action));
}

void Engine::RunQueuedInput() {
    std::vector<std::function<void()>> batch;
    batch.swap(queuedInput_);
    for (auto& action : batch) action();
}

void Engine::OnSuspend() {
    prefs_->Save();
    EventStream::Flush();
}

// --- the game's activity ----------------------------------------------------------------

void Engine::PauseActivity(PauseReason why) {
    ++pauses_[static_cast<int>(why)];
}

void Engine::ResumeActivity(PauseReason why) {
    int& holds = pauses_[static_cast<int>(why)];
    if (holds == 0) {
        Log::Warning(std::string("Resume of the game's activity for '") + PauseReasonName(why) +
                     "', which was not paused for it");
        return;
    }
    --holds;
}

bool Engine::activityPaused() const {
    for (const int holds : pauses_)
        if (holds > 0) return true;
    return false;
}

}  // namespace engine
