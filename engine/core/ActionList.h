#pragma once

#include <functional>
#include <vector>

namespace engine {

// An authored list of bound actions, invoked in order. Content binds them when it builds a
// template ("OnCutSceneEndEvent3", "RewardedAction", a button's click listeners).
class ActionList {
  public:
    using Action = std::function<void()>;

    void Add(Action action) { actions_.push_back(std::move(action)); }
    void Clear() { actions_.clear(); }
    size_t size() const { return actions_.size(); }
    bool empty() const { return actions_.empty(); }

    // Runs the actions present when the call began; an action that adds to the list does not
    // run the new entry in this pass.
    void Invoke() const {
        const std::vector<Action> snapshot = actions_;
        for (const Action& a : snapshot)
            if (a) a();
    }

  private:
    std::vector<Action> actions_;
};

}  // namespace engine
