#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // ints are rounded, bools and triggers are set when non-zero
};

enum class AnimatorConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // int or float above the threshold
    Less,      // int or float below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
};

struct AnimatorCondition {
    std::string parameter{};
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A named function called when the state's normalised time passes `normalizedTime`
// (0 < time <= 1; 1 is the state's end). The function is bound per animator (Animator::BindEvent).
struct AnimationEvent {
    float normalizedTime = 1;
    std::string function{};
};

struct AnimatorState {
    std::string name{};
    float length = 1;  // seconds of one run of the state's clip; 0: endless, never ends
    bool loop = true;  // a non-looping state holds its last pose once it ends
    float speed = 1;   // multiplies the animator's own speed
    std::vector<AnimationEvent> events{};
};

struct AnimatorTransition {
    std::string from{};  // empty: from any state
    std::string to{};
    std::vector<AnimatorCondition> conditions{};  // all must hold; triggers used are consumed
    std::optional<float> exitTime{};   // when set, the state's normalised time must have reached it
    bool canTransitionToSelf = false;  // any-state transitions only
};

// A state machine as data: parameters, states (the first added is the default unless set) and
// transitions, tested in the order they were added, any-state ones first. Shared read-only
// between the animators that use it.
class AnimatorController {
  public:
    explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

    AnimatorController& AddParameter(std::string name, AnimatorParameterType type,
                                     float defaultValue = 0);
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string name);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::string& defaultState() const { return defaultState_; }

    int FindParameter(const std::string& name) const;  // index, or -1
    int FindState(const std::string& name) const;      // index, or -1

    // What is wrong with the data: transitions naming unknown states or parameters, a
    // condition that does not fit its parameter's type. One line per problem, empty when sound.
    std::vector<std::string> Problems() const;

  private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

}  // namespace engine
