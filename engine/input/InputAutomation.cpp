/*
 * Feeds scripted touches and controller input into Input as if a device had sent them. Register
 * ties Touch and Pad to their command names, and each one checks the finger, axis or button it was
 * given before feeding anything, so a refused command changes no input state.
 */
#include "engine/input/InputAutomation.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

float Number(const std::string& s) {
    return std::strtof(s.c_str(), nullptr);
}

CommandResult Touch(const std::vector<std::string>& a) {
    // Text that is no number reads as 0, here and in Number, so a finger named "x" acts as finger
    // 0.
    const int id = std::atoi(a[1].c_str());
    const bool down = Input::TouchPosition(id).has_value();
    const std::string finger = "touch " + a[1];
    if (a[0] == "down") {
        if (down) return CommandResult::Fail(finger + " is already down; lift it first");
        Input::FeedTouch(TouchPhase::Down, id, {Number(a[2]), Number(a[3])});
    } else if (a[0] == "move") {
        if (!down) return CommandResult::Fail(finger + " is not down");
        Input::FeedTouch(TouchPhase::Move, id, {Number(a[2]), Number(a[3])});
    } else {
        if (!down) return CommandResult::Fail(finger + " is not down");
        // A lift carries no coordinates of its own: it ends where the finger was last seen.
        Input::FeedTouch(TouchPhase::Up, id, *Input::TouchPosition(id));
    }
    return CommandResult::Ok();
}

CommandResult Pad(const std::vector<std::string>& a) {
    if (a[0] == "axis") {
        auto axis = PadAxisFromName(a[1]);
        if (!axis) return CommandResult::Fail("unknown controller axis '" + a[1] + "'");
        Input::FeedPadAxis(*axis, Number(a[2]));
        return CommandResult::Ok();
    }
    auto button = PadButtonFromName(a[1]);
    if (!button) return CommandResult::Fail("unknown controller button '" + a[1] + "'");
    const std::string how = a.size() > 2 ? a[2] : "";
    // With neither "up" nor "down" both lines run, so one command gives a whole tap, press first.
    if (how != "up") Input::FeedPadButton(*button, true);
    if (how != "down") Input::FeedPadButton(*button, false);
    return CommandResult::Ok();
}

}  // namespace

void InputAutomation::Register() {
    Automation::RegisterCommand("touch", Touch);
    Automation::RegisterCommand("pad", Pad);
}

}  // namespace engine
