/*
 * Keeps the open dialogs as a stack in a file-level list. Show pushes a dialog and reports it as
 * an event, while Answer and Dismiss act on the last one only. Both remove the dialog before
 * running its callback, so the callback sees the list without it and may call Show.
 */
#include "engine/platform/DialogKit.h"

#include "engine/core/EventStream.h"

namespace engine {

namespace {
std::vector<DialogKit::Dialog> dialogs;
int nextId = 1;
}  // namespace

int DialogKit::Show(std::string title, std::string message, std::vector<Button> buttons,
                    std::function<void()> onDismiss) {
    // The labels are copied here because the buttons are moved into the dialog below.
    EventValue::List labels;
    for (const auto& b : buttons) labels.emplace_back(b.label);
    EventStream::Emit("dialog",
                      {{"title", title}, {"message", message}, {"buttons", EventValue(labels)}});
    Dialog d{nextId++, std::move(title), std::move(message), std::move(buttons),
             std::move(onDismiss)};
    dialogs.push_back(std::move(d));
    return dialogs.back().id;
}

const std::vector<DialogKit::Dialog>& DialogKit::open() {
    return dialogs;
}

bool DialogKit::Answer(const std::string& label) {
    if (dialogs.empty()) return false;
    Dialog& top = dialogs.back();
    for (const auto& b : top.buttons) {
        // With duplicate labels the first button in order wins.
        if (b.label != label) continue;
        // Close first: the action may open another dialog.
        auto action = b.action;
        // This destroys the dialog that `top` and `b` refer to, so only the copied action may be
        // used afterwards.
        dialogs.pop_back();
        if (action) action();
        return true;
    }
    return false;
}

bool DialogKit::Dismiss() {
    if (dialogs.empty()) return false;
    auto onDismiss = std::move(dialogs.back().onDismiss);
    dialogs.pop_back();
    if (onDismiss) onDismiss();
    return true;
}

// Drops the dialogs without running any onDismiss or button action.
void DialogKit::CloseAll() {
    dialogs.clear();
}

}  // namespace engine
