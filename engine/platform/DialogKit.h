#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The native dialog kit: a dialog with a title, a message and buttons in order, drawn over
// everything and taking pointer input until answered. A button runs its action and closes the
// dialog; a tap outside closes it without a button, which the caller sees through onDismiss.
class DialogKit {
  public:
    struct Button {
        std::string label;
        std::function<void()> action;
    };
    struct Dialog {
        int id = 0;
        std::string title;
        std::string message;
        std::vector<Button> buttons;
        std::function<void()> onDismiss;
    };

    static int Show(std::string title, std::string message, std::vector<Button> buttons,
                    std::function<void()> onDismiss = {});
    // Open dialogs, topmost last.
    static const std::vector<Dialog>& open();
    static bool anyOpen() { return !open().empty(); }
    // Answers the topmost dialog with the button of this label; false when there is none.
    static bool Answer(const std::string& label);
    // Closes the topmost dialog without a button; false when none is open.
    static bool Dismiss();
    static void CloseAll();
};

}  // namespace engine
