#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Which keys and controller buttons press each action. The player may bind any key but Escape,
// and any button but start, back and east (the phone's back key and the menus' back), to any
// action: one key and one button an action, taken from whatever action had them before, which
// gets the taker's old one in exchange, so nothing is ever left without a way to press it that
// had one. The defaults play as the game always has (both W and the up arrow walk, both
// triggers and a left-stick click sprint).
//
// Stored in the preferences store as strings beside the look settings: "BindKeyUse" = "Space",
// "BindPadSprint" = "lefttrigger,righttrigger,leftstick"; an absent key means the default.
class InputBindings {
  public:
    struct Binding {
        std::vector<Key> keys;
        std::vector<PadButton> buttons;
        bool operator==(const Binding&) const = default;
    };

    static const Binding& Of(Action action);
    static const Binding& DefaultOf(Action action);
    static bool IsDefault(Action action);
    // Whether the player may bind it: Escape, start, back and east go back everywhere.
    static bool Bindable(Key key);
    static bool Bindable(PadButton button);

    // `action` answers to `key` (`button`) alone; false (and no change) when it is not bindable.
    // Applied at once and stored (flushed).
    static bool BindKey(Action action, Key key);
    static bool BindButton(Action action, PadButton button);
    // Every action back to its defaults; the stored bindings go.
    static void ResetAll();
    // Only the keys (the buttons) back to their defaults.
    static void ResetKeys();
    static void ResetButtons();

    // The action `key` (`button`) presses, if any.
    static bool Presses(Key key, Action& action);
    static bool Presses(PadButton button, Action& action);

    // How the settings screen shows them: "W / UP", "SPACE", "LT / RT / L3", "-" for none.
    static std::string KeyLabel(Key key);
    static std::string ButtonLabel(PadButton button);
    static std::string KeysLabel(Action action);
    static std::string ButtonsLabel(Action action);

    static constexpr const char* kKeyPrefsPrefix = "BindKey";  // + ActionName
    static constexpr const char* kPadPrefsPrefix = "BindPad";  // + ActionName
    // The stored bindings (a value that names no key, or an unbindable one, keeps the default
    // with a warning); called at launch.
    static void Load();
    static void Reset();  // the defaults, not stored (tests, engine teardown)
};

}  // namespace engine
