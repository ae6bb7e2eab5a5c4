/*
 * Turns the words of a recorded feed into one call on Input, UIScreen, AppLifecycle or Platform,
 * and makes that call either at once or in the next frame. FeedGrammar checks the words at parse
 * time; when the line runs, MakeFeed converts them into a closure and Feed calls it or queues it
 * on the Engine. The `input` and `device` commands share all of this and differ only in that last
 * step.
 */
#include "engine/automation/ReplayFeeds.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

float Float(const std::string& s) {
    return std::strtof(s.c_str(), nullptr);
}
int Int(const std::string& s) {
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

// The feeding call `a` describes (the grammar has checked its shape), or empty with `error`.
std::function<void()> MakeFeed(const std::vector<std::string>& a, std::string& error) {
    // Names and numbers are resolved here, before the closure exists, so a bad name fails the
    // script line itself even when the call is meant for the next frame. The closures capture by
    // value because a queued one runs after `a` may be gone.
    const std::string& what = a[0];
    if (what == "key") {
        const auto key = KeyFromName(a[1]);
        if (!key) {
            error = "unknown key '" + a[1] + "'";
            return {};
        }
        const Key k = *key;
        if (a[2] == "press") return [k] { Input::PressKey(k); };
        // The grammar leaves only hold and release at this point, so anything but hold lets the
        // key go.
        const bool held = a[2] == "hold";
        return [k, held] { Input::SetKeyHeld(k, held); };
    }
    if (what == "axis") {
        const std::string name = a[1];
        const float v = Float(a[2]);
        return [name, v] { Input::SetAxis(name, v); };
    }
    if (what == "look") {
        const float dx = Float(a[1]), dy = Float(a[2]);
        return [dx, dy] { Input::AddLookDelta(dx, dy); };
    }
    if (what == "touch") {
        const TouchPhase phase = a[1] == "down"   ? TouchPhase::Down
                                 : a[1] == "move" ? TouchPhase::Move
                                                  : TouchPhase::Up;
        const int id = Int(a[2]);
        // Unlike the `touch` command, up carries its own X and Y here, and no check is made that
        // the finger is down: the feed is passed on as recorded.
        const Vec2 at{Float(a[3]), Float(a[4])};
        return [phase, id, at] { Input::FeedTouch(phase, id, at); };
    }
    if (what == "pad") {
        if (a[1] == "axis") {
            const auto axis = PadAxisFromName(a[2]);
            if (!axis) {
                error = "unknown controller axis '" + a[2] + "'";
                return {};
            }
            const PadAxis x = *axis;
            const float v = Float(a[3]);
            return [x, v] { Input::FeedPadAxis(x, v); };
        }
        const auto button = PadButtonFromName(a[2]);
        if (!button) {
            error = "unknown controller button '" + a[2] + "'";
            return {};
        }
        const PadButton b = *button;
        const bool down = a[3] == "down";
        return [b, down] { Input::FeedPadButton(b, down); };
    }
    if (what == "window") {
        const int w = Int(a[1]), h = Int(a[2]);
        return [w, h] { Input::SetWindowSize(w, h); };
    }
    if (what == "screen") {
        const int w = Int(a[1]), h = Int(a[2]);
        return [w, h] { UIScreen::SetSize(w, h); };
    }
    if (what == "app") {
        const bool on = a[2] == "on";
        // Each feed sets one flag only. The `app` command changes background and focus together,
        // so replaying its effect takes two feeds, in the order they were made.
        if (a[1] == "background") return [on] { AppLifecycle::SetInBackground(on); };
        return [on] { AppLifecycle::SetFocused(on); };
    }
    if (what == "quit") return [] { Platform::Quit(); };
    // FeedGrammar accepts the same feed names as the branches above, so a new feed needs a branch
    // in both functions.
    error = "unknown feed '" + what + "'";
    return {};
}

// One feeding call: what a recording writes after `input` and `device`.
bool FeedGrammar(const AutomationLine& l, std::string& error) {
    const std::string& c = l.command;
    const auto& a = l.args;
    if (a.empty()) {
        error = "'" + c + "' takes key, axis, look, touch, pad, window, screen, app or quit";
        return false;
    }
    const std::string& what = a[0];
    // The count includes the feed's own name but not the command word: `input key Escape press`
    // has 3.
    auto words = [&](size_t n) { return grammar::Arity(l, n, n, error); };
    if (what == "key") {
        if (!words(3)) return false;
        if (a[2] == "press" || a[2] == "hold" || a[2] == "release") return true;
        error = "'" + c + " key NAME' ends with press, hold or release";
        return false;
    }
    if (what == "axis") return words(3) && grammar::Number(a[2], "axis value", error);
    if (what == "look")
        return words(3) && grammar::Number(a[1], "look x", error) &&
               grammar::Number(a[2], "look y", error);
    if (what == "touch") {
        if (!words(5)) return false;
        if (a[1] != "down" && a[1] != "move" && a[1] != "up") {
            error = "'" + c + " touch' takes down, move or up";
            return false;
        }
        // IDs start at 0 here, while the `touch` command starts at 1.
        return grammar::Whole(a[2], 0, 1000000, "a pointer ID", error) &&
               grammar::Number(a[3], "touch X", error) && grammar::Number(a[4], "touch Y", error);
    }
    if (what == "pad") {
        if (!words(4)) return false;
        if (a[1] == "axis") return grammar::Number(a[3], "axis value", error);
        if (a[1] == "button" && (a[3] == "down" || a[3] == "up")) return true;
        error = "'" + c + " pad' takes button NAME down|up or axis NAME V";
        return false;
    }
    // A window may be 0 pixels wide or high, but the screen the UI is laid out on needs at least 1
    // each way.
    if (what == "window" || what == "screen")
        return words(3) &&
               grammar::Whole(a[1], what == "window" ? 0 : 1, 16384, "a width", error) &&
               grammar::Whole(a[2], what == "window" ? 0 : 1, 16384, "a height", error);
    if (what == "app") {
        if (!words(3)) return false;
        if ((a[1] == "background" || a[1] == "focus") && (a[2] == "on" || a[2] == "off"))
            return true;
        error = "'" + c + " app' takes background or focus, then on or off";
        return false;
    }
    if (what == "quit") return words(1);
    error = "unknown feed '" + what + "' for '" + c + "'";
    return false;
}

CommandResult Feed(const std::vector<std::string>& a, bool nextFrame) {
    std::string error;
    auto feed = MakeFeed(a, error);
    // An empty function is how MakeFeed reports failure, with the reason in `error`.
    if (!feed) return CommandResult::Fail(error);
    if (!nextFrame) {
        feed();
        return CommandResult::Ok();
    }
    // Only a queued feed needs a running engine; an immediate one has already returned above.
    Engine* engine = Engine::instance();
    if (!engine) return CommandResult::Fail("no engine runs to feed the next frame");
    // From here the engine owns the closure. Ok means that the feed was queued, not that it has
    // taken effect, so a script line run before the next frame does not see its result yet.
    engine->QueueInput(std::move(feed));
    return CommandResult::Ok();
}

}  // namespace

void ReplayFeeds::Register() {
    Automation::RegisterCommand({
        .name = "input",
        .grammar = FeedGrammar,
        .handler = [](const std::vector<std::string>& a) { return Feed(a, false); },
        .kind = CommandKind::Feeds,
    });
    Automation::RegisterCommand({
        .name = "device",
        .grammar = FeedGrammar,
        .handler = [](const std::vector<std::string>& a) { return Feed(a, true); },
        .kind = CommandKind::Feeds,
    });
}

}  // namespace engine
