#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/EaseType.h"

namespace engine {

class GameObject;

// Runs the scale and rotation tweens on the scaled game clock. Game code goes through Tween.
class TweenSystem {
  public:
    enum class Kind { Scale, Rotation };

    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* instance();

    // Starts a tween from the object's current value, applying the replacement rules of its
    // kind (see Tween). `seconds` of scaled game time, >= 0.
    // `uiClock`: `seconds` of the UI clock (Time::uiTicks), which the game speed does not slow.
    void Start(GameObject& object, Kind kind, const Vec3& target, float seconds, EaseType ease,
               std::function<void()> onComplete, bool uiClock = false);
    void Stop(GameObject& object);
    bool IsTweening(const GameObject& object) const;
    size_t activeCount() const { return tweens_.size(); }

    // Once per frame, after the routines. A tween whose object was destroyed, or deactivated
    // before the tween's end, ends silently; a finished one sets its exact target, then calls
    // its onComplete.
    void Update();

  private:
    struct Entry {
        Ref<GameObject> object;
        uint64_t objectId = 0;  // instance id, to find an object's tweens
        Kind kind = Kind::Scale;
        Vec3 from{0};
        Vec3 to{0};     // scale, or Euler degrees
        Vec3 delta{0};  // rotation: the short way round per angle
        int64_t startTick = 0;
        int64_t durationTicks = 0;
        EaseType ease = EaseType::linear;
        bool uiClock = false;  // the ticks are of the UI clock
        std::function<void()> onComplete;
        bool done = false;
    };
    void Apply(Entry& e, float progress);

    std::vector<Entry> tweens_;  // start order
};

}  // namespace engine
