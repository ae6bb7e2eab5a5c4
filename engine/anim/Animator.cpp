/*
 * Plays a state machine described by a shared, read-only controller: it holds the parameter
 * values, the current state and the time spent in it. Game code sets parameters or forces a state;
 * once a frame the step advances the time, collects the animation events passed, takes at most one
 * transition and last calls the bound handlers. Parameter values are stored by the controller's
 * parameter index, so they are rebuilt whenever the controller is replaced. Without a current
 * state a step does nothing.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using T = AnimatorParameterType;

const char* TypeWord(T type) {
    switch (type) {
        case T::Int:
            return "integer";
        case T::Float:
            return "float";
        case T::Bool:
            return "bool";
        case T::Trigger:
            return "trigger";
    }
    return "?";
}

// Frame times do not add up exactly in floating point: a point reached within this much
// (normalised time) counts as reached, so a 0.5 s state ends on the 30th frame of 1/60 s.
constexpr double kEpsilon = 1e-5;

// Whether a step from `before` to `after` passed `point` (or, looping, point + k for any k >= 0).
bool Crossed(double before, double after, double point, bool loop) {
    if (!loop) return before + kEpsilon < point && point <= after + kEpsilon;
    for (double p = point; p <= after + kEpsilon; p += 1)
        if (before + kEpsilon < p) return true;
    return false;
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    Reset();  // parameters can be set as soon as the component exists, before Awake
}

// The report names the object through gameObject(), so it is made here and not in the constructor.
void Animator::Awake() {
    WarnAboutData();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Reset();
    WarnAboutData();
}

void Animator::WarnAboutData() const {
    if (!controller_) return;
    // The key holds the controller's name and not the animator's id, so many objects sharing one
    // controller give one warning per problem.
    for (const std::string& problem : controller_->Problems())
        Log::WarningOnce("animator-data/" + controller_->name() + "/" + problem,
                         "animator \"" + gameObject().name() + "\": " + problem);
}

// Puts parameters and state back to the controller's defaults; speed, clock and event bindings are
// kept. If the default state is not found, current_ stays -1 and nothing runs until Play names a
// state that exists.
void Animator::Reset() {
    values_.clear();
    current_ = -1;
    currentName_.clear();
    stateTime_ = 0;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        // All three fields are filled whatever the type: a default of 2.5 gives i = 3, f = 2.5 and
        // b = true. One entry is pushed per parameter, in order, because the controller's indices
        // are used directly on values_.
        Value v;
        v.i = static_cast<int>(std::lround(p.defaultValue));
        v.f = p.defaultValue;
        v.b = p.defaultValue != 0;
        values_.push_back(v);
    }
    const int first = controller_->FindState(controller_->defaultState());
    if (first >= 0) Enter(first, 0);
}

void Animator::Warn(const std::string& what, const std::string& name) const {
    Log::WarningOnce(
        "animator/" + std::to_string(instanceId()) + "/" + what + "/" + name,
        "animator \"" + gameObject().name() + "\": " + what + " \"" + name + "\"; skipped");
}

// Turns a name into an index for values_, or -1 after a warning if the name is unknown or has
// another type. The getters and setters below rely on it and touch values_ only when the result is
// 0 or more. `op` becomes part of the warning's key, so a wrong name is reported once for each
// kind of call.
int Animator::Param(const std::string& name, AnimatorParameterType type, const char* op) const {
    const int p = controller_ ? controller_->FindParameter(name) : -1;
    if (p < 0) {
        Warn(std::string("no parameter (") + op + ")", name);
        return -1;
    }
    if (controller_->parameters()[p].type != type) {
        Warn(std::string("parameter is not a ") + TypeWord(type) + " (" + op + ")", name);
        return -1;
    }
    return p;
}

void Animator::SetInteger(const std::string& name, int value) {
    if (const int p = Param(name, T::Int, "SetInteger"); p >= 0) values_[p].i = value;
}
int Animator::GetInteger(const std::string& name) const {
    const int p = Param(name, T::Int, "GetInteger");
    return p >= 0 ? values_[p].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (const int p = Param(name, T::Float, "SetFloat"); p >= 0) values_[p].f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const int p = Param(name, T::Float, "GetFloat");
    return p >= 0 ? values_[p].f : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (const int p = Param(name, T::Bool, "SetBool"); p >= 0) values_[p].b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const int p = Param(name, T::Bool, "GetBool");
    return p >= 0 && values_[p].b;
}
void Animator::SetTrigger(const std::string& name) {
    if (const int p = Param(name, T::Trigger, "SetTrigger"); p >= 0) values_[p].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (const int p = Param(name, T::Trigger, "ResetTrigger"); p >= 0) values_[p].b = false;
}
// Reading a trigger does not use it up; a transition that tests it does.
bool Animator::GetTrigger(const std::string& name) const {
    const int p = Param(name, T::Trigger, "GetTrigger");
    return p >= 0 && values_[p].b;
}
// Asks without a warning and does not look at the type, so a true here does not promise that a
// typed getter will succeed.
bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(state) : -1;
    if (s < 0) {
        Warn("no state (Play)", state);
        return;
    }
    // A negative time means that none was given, so the playing state is left alone. An explicit 0
    // restarts it.
    if (s == current_ && normalizedTime < 0) return;
    Enter(s, std::max(0.0f, normalizedTime));
}

// `state` must be a valid index into the controller's states. The normalised start becomes
// seconds: 0.5 in a state 2 s long is 1 s. Events before the start point do not fire, since the
// next step counts from there.
void Animator::Enter(int state, float normalizedTime) {
    const AnimatorState& st = controller_->states()[state];
    current_ = state;
    currentName_ = st.name;
    stateTime_ = static_cast<double>(normalizedTime) * st.length;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const AnimatorState& st = controller_->states()[current_];
    if (st.length <= 0) return 0;
    const float n = static_cast<float>(stateTime_ / st.length);
    // A looping state counts on, so 5 s in a state 2 s long reads 2.5, two runs and a half; a
    // non-looping one holds at 1.
    return st.loop ? n : std::min(n, 1.0f);
}

// There is one handler per function name: binding the name again replaces the earlier handler.
void Animator::BindEvent(const std::string& function, std::function<void()> handler) {
    for (Binding& b : bindings_)
        if (b.function == function) {
            b.handler = std::move(handler);
            return;
        }
    bindings_.push_back({function, std::move(handler)});
}

// All conditions must hold, so a transition without any is free to fire. Triggers are only read
// here; Step clears them once the transition is really taken.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int p = controller_->FindParameter(c.parameter);
        if (p < 0) return false;  // warned about when the controller was set
        const Value& v = values_[p];
        const AnimatorParameterType type = controller_->parameters()[p].type;
        // Integers are compared as floats, which is exact up to 16777216. Equals and NotEqual
        // allow no tolerance, so on a float parameter they need the very same value.
        const float number = type == T::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = number == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::LateUpdate() {
    Step(uiClock ? Time::uiDeltaTime() : Time::deltaTime());
}

void Animator::Step(float seconds) {
    // Also covers a missing controller, since current_ is 0 or more only after Enter.
    if (current_ < 0) return;
    const AnimatorState& st = controller_->states()[current_];

    // Time, and the events it passes. A looping state fires its events on every run.
    std::vector<std::string> fired;
    double before = 0, after = 0;  // normalised times this step went between
    if (seconds > 0) {
        // A negative playback rate counts as 0, which holds the state still.
        const double rate = static_cast<double>(std::max(0.0f, speed)) * st.speed;
        if (st.length > 0) {
            before = stateTime_ / st.length;
            stateTime_ += seconds * rate;
            after = stateTime_ / st.length;
            if (!st.loop && after >= 1 - kEpsilon) {
                after = 1;
                // Pinning the time to the end keeps an event at 1 from firing again: the next step
                // runs from 1 to 1 and passes nothing.
                stateTime_ = st.length;
            }
            // The names are copied out of the controller, so they stay valid if a handler replaces
            // it.
            for (const AnimationEvent& e : st.events)
                if (Crossed(before, after, e.normalizedTime, st.loop)) fired.push_back(e.function);
        } else {
            // An endless state still counts its seconds, but before and after stay 0, so it passes
            // no events.
            stateTime_ += seconds * rate;
        }
    }

    // At most one transition a frame: any-state transitions first, then the current state's.
    const float n = normalizedTime();
    // Pass 0 looks at transitions with an empty `from`, pass 1 at those leaving the current state.
    // Within a pass the controller's order decides: the first one that qualifies wins.
    for (int pass = 0; pass < 2; ++pass) {
        bool moved = false;
        for (const AnimatorTransition& t : controller_->transitions()) {
            const bool anyState = t.from.empty();
            if (anyState != (pass == 0)) continue;
            if (!anyState && t.from != currentName_) continue;
            // Without this check a condition that stays true would restart the target state every
            // frame and hold it at its beginning.
            if (anyState && !t.canTransitionToSelf && t.to == currentName_) continue;
            // A looping state leaves at its exit point only, so a stride is never cut short.
            if (t.exitTime &&
                (st.loop ? !Crossed(before, after, *t.exitTime, true) : n < *t.exitTime - kEpsilon))
                continue;
            // In a looping state the conditions must hold on the very step that passes the exit
            // point; with an exit at 0.8 and a condition that comes true at 0.9, the transition
            // waits until 1.8. A non-looping state may leave on any step from its exit point on.
            if (!ConditionsHold(t)) continue;
            const int target = controller_->FindState(t.to);
            if (target < 0) continue;  // warned about when the controller was set
            // Triggers are used up only now that the target is known to exist. The index needs no
            // check, because ConditionsHold has already turned down unknown parameters.
            for (const AnimatorCondition& c : t.conditions) {
                const int p = controller_->FindParameter(c.parameter);
                if (controller_->parameters()[p].type == T::Trigger) values_[p].b = false;
            }
            Enter(target, 0);
            moved = true;
            break;
        }
        // Stops before the second pass, which would otherwise test transitions out of the state
        // just entered and could move twice in one frame.
        if (moved) break;
    }

    // Handlers run last: one may change this animator or destroy its object.
    for (const std::string& function : fired) {
        const Binding* found = nullptr;
        for (const Binding& b : bindings_)
            if (b.function == function) found = &b;
        // An empty std::function counts as unbound, since calling it would throw.
        if (!found || !found->handler) {
            Warn("no handler bound for animation event", function);
            continue;
        }
        std::function<void()> handler = found->handler;  // a handler may rebind
        // A parameter the handler sets is first tested by transitions in the next step.
        handler();
    }
}

}  // namespace engine
