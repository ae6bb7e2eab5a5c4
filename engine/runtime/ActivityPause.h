#pragma once

#include <cstdint>

namespace engine {

// Why the game's activity is paused (Engine::PauseActivity).
enum class PauseReason {
    FullScreenAd,  // a full-screen advertisement covers the game
    Background,    // the application is not in the foreground (minimised, lost focus, a call)
};
inline constexpr int kPauseReasonCount = 2;

const char* PauseReasonName(PauseReason why);  // "full-screen-ad", "background"

// Holds the game's activity paused for one reason while it lives, on the engine that was
// running when it was made. It may outlive that engine (a relaunch, a test's teardown): it
// then releases nothing, so the next engine's count is never touched.
class ActivityPause {
  public:
    explicit ActivityPause(PauseReason why);
    ~ActivityPause();
    ActivityPause(const ActivityPause&) = delete;
    ActivityPause& operator=(const ActivityPause&) = delete;

    PauseReason reason() const { return why_; }

  private:
    PauseReason why_;
    uint64_t engineSerial_ = 0;  // 0: no engine was running
};

}  // namespace engine
