#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Display.h"
#include "engine/runtime/ActivityPause.h"
#include "engine/tween/TweenSystem.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

struct EngineConfig {
    bool headless = true;
    std::string dataDir;  // empty: preferences in memory only
    uint64_t seed = 0;
};

// Told of a frame's phases as RunFrame goes through them (a session recorder): a frame of
// `ticks` (1/6000 s) begins and reads its devices; the devices have been read and the frame's
// own logic runs; the frame is over, and automation may act until the next one begins.
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    virtual void FrameBegins(int64_t ticks) = 0;
    virtual void DevicesRead() = 0;
    virtual void FrameEnds() = 0;
};

// The engine: the world, the preferences store and the systems around them, and the frame.
class Engine {
  public:
    explicit Engine(const EngineConfig& config);
    // A normal exit: everything is disabled and destroyed, and pending preferences are saved.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance();

    // Loads the first scene before the first frame.
    void Boot(int firstScene = 0);
    // Runs one frame. Headless frames are 1/60 s of game time; in a window, the real time
    // since the last frame (at most 0.1 s, so a stall does not run away).
    void RunFrame();
    // The frame length the next RunFrame uses; a script in a window fixes it at 1/60 s too.
    void SetFixedFrameTime(bool fixed) { fixedFrameTime_ = fixed; }
    // The length of a fixed frame in ticks (1/6000 s) [Limit: 1 .. 600]; 100 (1/60 s) unless a
    // replay's `step` sets another.
    void SetFixedFrameTicks(int64_t ticks) { fixedFrameTicks_ = ticks; }

    // Runs `action` in the next frame's input phase, after the Start of what was created since
    // this frame and after the window's events were read: how automation delivers a tap that
    // must land as a real one would, and how a replay feeds what a device fed.
    void QueueInput(std::function<void()> action);

    // The application is going to the background: commit everything durably.
    void OnSuspend();

    // --- the game's activity ---
    // While any reason is held, every frame is a paused frame: devices are read, the display
    // is drawn, preferences are committed and events written, and automation's `wait` and
    // `frames` pass, but the game's scene gets nothing: no fixed steps, Start, Update,
    // routines, tweens, LateUpdate or scene loads; its sound and video hold, and the game clock
    // (Time::time, deltaTime, timeSinceLevelLoad) stands still while realtimeSinceStartup goes
    // on. Objects marked with GameObject::SetRunsWhilePaused still get Start, Update and
    // LateUpdate. A reason may be held several times over (counted); the activity goes on when
    // none is held. A change takes effect from the next frame: a frame is a paused frame or a
    // game frame as a whole. ActivityPause holds a reason for the length of its life.
    void PauseActivity(PauseReason why);
    // Releases one hold of `why`; one never held is ignored with a warning.
    void ResumeActivity(PauseReason why);
    bool activityPaused() const;
    int pauseCount(PauseReason why) const { return pauses_[static_cast<int>(why)]; }
    // Tells this engine apart from one before it in the same process (1, 2, ...).
    uint64_t serial() const { return serial_; }

    // Opens the window (windowed runs); false when it cannot be created. The window's news of
    // the background and the focus goes to AppLifecycle.
    bool OpenDisplay();

    // The one observer of the frame's phases, or null; not owned, and it stays until replaced.
    void SetFrameObserver(FrameObserver* observer) { frameObserver_ = observer; }

    World& world() { return *world_; }
    PhysicsWorld& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }
    TweenSystem& tweens() { return *tweens_; }
    VideoPlayer& video() { return *video_; }
    Display* display() { return display_.get(); }
    PreferenceStore& prefs() { return *prefs_; }
    bool headless() const { return config_.headless; }

  private:
    int64_t NextFrameTicks();
    void RunQueuedInput();

    EngineConfig config_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<VideoPlayer> video_;
    std::unique_ptr<World> world_;  // after the systems: its objects unregister from them first
    std::unique_ptr<Display> display_;
    FrameObserver* frameObserver_ = nullptr;  // SetFrameObserver
    bool fixedFrameTime_ = true;
    int64_t fixedFrameTicks_ = Time::kHeadlessFrameTicks;
    std::vector<std::function<void()>> queuedInput_;  // QueueInput, for the next frame
    int64_t lastFrameNanos_ = 0;
    int pauses_[kPauseReasonCount] = {};  // holds per PauseReason
    uint64_t serial_ = 0;
};

}  // namespace engine
