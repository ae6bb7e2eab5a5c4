/*
 * Builds a state machine as plain data and checks it by name. The Add calls append to vectors and
 * return the controller itself, so a whole machine can be written as one chained expression. Names
 * are not checked on the way in, which lets a transition be added before the states it refers to.
 * Problems does that check afterwards, resolving names through FindState and FindParameter.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    parameters_.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    // The first state becomes the default only while none is set, so an earlier SetDefaultState is
    // kept. The name has to be copied before the move below takes it.
    if (defaultState_.empty()) defaultState_ = state.name;
    states_.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    defaultState_ = std::move(name);
    return *this;
}

int AnimatorController::FindParameter(const std::string& name) const {
    // With duplicate names the earliest added entry wins, and later ones cannot be reached by
    // name.
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> out;
    const std::string where = "controller \"" + name_ + "\": ";
    if (!defaultState_.empty() && FindState(defaultState_) < 0)
        out.push_back(where + "default state \"" + defaultState_ + "\" does not exist");
    for (const AnimatorTransition& t : transitions_) {
        const std::string tr =
            "transition \"" + (t.from.empty() ? "Any State" : t.from) + "\" -> \"" + t.to + "\"";
        if (!t.from.empty() && FindState(t.from) < 0)
            out.push_back(where + tr + " leaves an unknown state \"" + t.from + "\"");
        if (FindState(t.to) < 0)
            out.push_back(where + tr + " goes to an unknown state \"" + t.to + "\"");
        for (const AnimatorCondition& c : t.conditions) {
            const int p = FindParameter(c.parameter);
            if (p < 0) {
                out.push_back(where + tr + " tests an unknown parameter \"" + c.parameter + "\"");
                // The index is -1 here, so the type lookup below must not run.
                continue;
            }
            using M = AnimatorConditionMode;
            using T = AnimatorParameterType;
            const T type = parameters_[p].type;
            // A trigger can only be tested as set, and a float only by Greater or Less: Equals on
            // a float or IfNot on a trigger gets reported.
            const bool fits = (c.mode == M::If && (type == T::Bool || type == T::Trigger)) ||
                              (c.mode == M::IfNot && type == T::Bool) ||
                              ((c.mode == M::Greater || c.mode == M::Less) &&
                               (type == T::Int || type == T::Float)) ||
                              ((c.mode == M::Equals || c.mode == M::NotEqual) && type == T::Int);
            if (!fits)
                out.push_back(where + tr + " tests \"" + c.parameter +
                              "\" in a way its type does not allow");
        }
    }
    return out;
}

}  // namespace engine
