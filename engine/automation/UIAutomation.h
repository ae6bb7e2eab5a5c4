#pragma once

namespace engine {

// The automation's UI commands and queries: `click`, `slider`, `toggle`, `dropdown`, and
// `text`, `interactable`, `value`. Commands act as a player's finger would: at the control's
// place on the screen, through the EventSystem, so a control that is covered (by another
// widget, an open dropdown or a native dialog), switched off or not interactable refuses.
class UIAutomation {
  public:
    static constexpr int kPointerId = 1000;  // the automation's own finger
    static void Register();
};

}  // namespace engine
