#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace coretest {

// A script that writes "label.Hook" to a shared call log for every lifecycle hook it gets and
// runs an optional action in any of them. FixedUpdate is logged only when asked: frames make
// many steps.
class Probe : public engine::Script {
  public:
    using Action = std::function<void(Probe&)>;

    Probe(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) {}

    const std::string& label() const { return label_; }
    bool logFixedUpdate = false;
    int updates = 0;
    int fixedUpdates = 0;

    Action onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (logFixedUpdate) log_.push_back(label_ + ".FixedUpdate");
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void Update() override {
        ++updates;
        Hook("Update", onUpdate);
    }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

    void Note(const std::string& what) { log_.push_back(label_ + "." + what); }

  private:
    void Hook(const char* name, const Action& action) {
        log_.push_back(label_ + "." + name);
        if (action) action(*this);
    }

    std::vector<std::string>& log_;
    std::string label_;
};

}  // namespace coretest
