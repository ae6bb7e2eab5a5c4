/*
 * Registers the script commands that act as a keyboard, a stick, fingers and a controller. Each
 * command has two halves: a grammar that checks the words while the script is parsed, and a
 * handler that runs later and converts those words without checking their shape again. Names of
 * keys, axes and buttons are looked up only in the handlers, so an unknown one fails when its line
 * runs, not when the script is parsed. Whether a finger is down is asked of Input each time; no
 * state is kept here.
 */
#include "engine/automation/InputAutomation.h"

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

bool TouchGrammar(const AutomationLine& l, std::string& error) {
    const auto& a = l.args;
    // The test for up comes first because it decides the word count below: `up 3` is two words,
    // `down 3 100 200` is four.
    const bool up = !a.empty() && a[0] == "up";
    if (a.empty() || (a[0] != "down" && a[0] != "move" && !up)) {
        error = "'touch' takes down ID X Y, move ID X Y or up ID";
        return false;
    }
    if (!grammar::Arity(l, up ? 2 : 4, up ? 2 : 4, error)) return false;
    // A number too long for strtoll comes back as its largest value, so the upper bound rejects it
    // too. The bound also keeps the ID within what atoi can convert in Touch.
    if (!grammar::IsCount(a[1]) || std::strtoll(a[1].c_str(), nullptr, 10) < 1 ||
        std::strtoll(a[1].c_str(), nullptr, 10) > 1000000) {
        error = "a touch ID must be a whole number from 1 to 1000000, not '" + a[1] + "'";
        return false;
    }
    return up ||
           (grammar::Number(a[2], "touch X", error) && grammar::Number(a[3], "touch Y", error));
}

bool PadGrammar(const AutomationLine& l, std::string& error) {
    const auto& a = l.args;
    if (!a.empty() && a[0] == "axis")
        return grammar::Arity(l, 3, 3, error) && grammar::Number(a[2], "axis value", error);
    if (!a.empty() && a[0] == "button") {
        if (!grammar::Arity(l, 2, 3, error)) return false;
        if (a.size() == 2 || a[2] == "down" || a[2] == "up") return true;
        error = "'pad button NAME' ends with down, up or nothing (a press)";
        return false;
    }
    error = "'pad' takes button NAME [down|up] or axis NAME V";
    return false;
}

CommandResult Touch(const std::vector<std::string>& a) {
    const int id = std::atoi(a[1].c_str());
    // Input holds a position only for a finger that is down, so this one lookup tells a valid down
    // from a valid move or up.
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
        // The grammar gives up no coordinates, so the finger lifts at its last known position. The
        // check above guarantees that there is one to dereference.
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
    // With no third word both calls run, down before up, which makes a full press. `down` skips
    // the second call and leaves the button held; `up` skips the first.
    if (how != "up") Input::FeedPadButton(*button, true);
    if (how != "down") Input::FeedPadButton(*button, false);
    return CommandResult::Ok();
}

}  // namespace

void InputAutomation::Register() {
    // key NAME: the key goes down in the next frame.
    Automation::RegisterCommand({
        .name = "key",
        .grammar = grammar::Words(1),
        .handler =
            [](const std::vector<std::string>& a) {
                auto k = KeyFromName(a[0]);
                if (!k) return CommandResult::Fail("unknown key '" + a[0] + "'");
                Input::PressKey(*k);
                return CommandResult::Ok();
            },
        .kind = CommandKind::Feeds,
    });
    // axis NAME V: an input axis until changed.
    Automation::RegisterCommand({
        .name = "axis",
        .grammar =
            [](const AutomationLine& l, std::string& error) {
                return grammar::Arity(l, 2, 2, error) &&
                       grammar::Number(l.args[1], "axis value", error);
            },
        .handler =
            [](const std::vector<std::string>& a) {
                // The axes a script sets, as a stick would: from one end of its travel to the
                // other.
                if (a[0] != "Joystick Move X" && a[0] != "Joystick Move Y")
                    return CommandResult::Fail(
                        "unknown axis '" + a[0] +
                        "': scripts set \"Joystick Move X\" or \"Joystick Move Y\"");
                const float v = std::strtof(a[1].c_str(), nullptr);
                // Written as a negated range so that NaN, which fails every comparison, is refused
                // along with values such as 1.5.
                if (!(v >= -1 && v <= 1))
                    return CommandResult::Fail("axis '" + a[0] + "' goes from -1 to 1, not " +
                                               a[1]);
                Input::SetAxis(a[0], v);
                return CommandResult::Ok();
            },
        .kind = CommandKind::Feeds,
    });
    Automation::RegisterCommand(
        {.name = "touch", .grammar = TouchGrammar, .handler = Touch, .kind = CommandKind::Feeds});
    Automation::RegisterCommand(
        {.name = "pad", .grammar = PadGrammar, .handler = Pad, .kind = CommandKind::Feeds});
}

}  // namespace engine
