#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// A page of the settings screen that binds the game's actions to the keyboard's keys or the
// controller's buttons (engine::InputBindings). Each action has a button showing what presses
// it now; pressing it waits for the next key or button ("PRESS A KEY"), which the action takes
// (an action that had it gets this one's old one). Escape, or the controller's back buttons,
// stop the wait without a change, as does a wait of listenSeconds. The reset button puts the
// page's device back as the game comes; the other device keeps what the player chose.
class BindingsUIHandler : public engine::Script {
  public:
    enum class Device { Keyboard, Controller };
    Device device = Device::Keyboard;
    // One a action, in engine::Action's order, each with the text that shows its binding.
    std::vector<engine::Ref<engine::Button>> ActionBtns;
    std::vector<engine::Ref<engine::Text>> BindingTexts;
    engine::Ref<engine::Button> ResetBtn;
    float listenSeconds = 8;  // s of the wait for a key before it gives up

    // "FORWARD", "USE" ...: what a cell calls its action.
    static std::string ActionLabel(engine::Action action);

    // The action waiting for its key or button, or -1.
    int listening() const { return listening_; }
    void Listen(engine::Action action);
    void StopListening();
    void ResetAll();
    void Refresh();  // every cell shows its binding

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The `bindings [ACTION]` automation query.
    static void RegisterAutomation();

  private:
    bool TakeKey();     // a key went down: bound (true) or a cancel
    bool TakeButton();  // a controller button went down
    int listening_ = -1;
    int64_t listenFrame_ = 0;  // the frame the wait began (its own press does not count)
    float waited_ = 0;         // s
};

}  // namespace game
