#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// Runs an AnimatorController on its object: parameters set by game code, the current state,
// transitions tested once per frame after the routines (in LateUpdate), and animation events.
// Renderers read currentState() and normalizedTime() to pose figures and doors.
//
// Bad names never crash: an unknown state or parameter (or one of another type) gets one
// warning naming it, per animator, and the call does nothing.
class Animator : public Component {
  public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    // Replaces the controller: parameters take their defaults, the default state starts.
    // Problems in the data are warned about once.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // --- parameters ---
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // --- states ---
    // Switches to the state at once. Asking for the state already playing keeps it running
    // (a walk asked for every frame stays one continuous walk) unless a normalised start time
    // (>= 0) is given.
    void Play(const std::string& state, float normalizedTime = -1);
    const std::string& currentState() const { return currentName_; }
    bool IsInState(const std::string& state) const { return currentName_ == state; }
    // Runs of the state since it began: the fractional part is the phase within a looping
    // state; a non-looping state stops at 1. An endless state (length 0) reads 0.
    float normalizedTime() const;
    float stateTime() const {
        return static_cast<float>(stateTime_);
    }                 // seconds in the current state
    float speed = 1;  // playback rate of every state [>= 0]
    // Steps with the UI clock (Time::uiDeltaTime) instead of the game clock: the animation of a
    // panel that may come up over a level the player's game speed slows.
    bool uiClock = false;

    // The function an AnimationEvent names; called after the frame's transitions.
    void BindEvent(const std::string& function, std::function<void()> handler);

    // Advances by `seconds`: time, events, then at most one transition. The world calls it
    // from LateUpdate with the frame's scaled time; tests may call it directly.
    void Step(float seconds);

    void Awake() override;
    void LateUpdate() override;

  private:
    struct Value {
        int i = 0;
        float f = 0;
        bool b = false;
    };
    void Reset();
    void WarnAboutData() const;
    int Param(const std::string& name, AnimatorParameterType type, const char* op) const;
    void Enter(int state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Warn(const std::string& what, const std::string& name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;  // one per controller parameter
    int current_ = -1;           // state index, -1 before a controller
    std::string currentName_;
    double stateTime_ = 0;  // seconds; double so long loops keep their phase
    struct Binding {
        std::string function;
        std::function<void()> handler;
    };
    std::vector<Binding> bindings_;
};

}  // namespace engine
