/*
 * Keeps the table of keys and controller buttons per action, answers which action an input
 * presses, and saves the player's changes. Load fills the table from the defaults and then the
 * preferences. BindKey and BindButton go through Take, which moves an input between actions, and
 * then Store, which writes only what differs from the defaults. All of it works on one table
 * shared by the whole program, with no locking, so changes and lookups belong on one thread.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace {

// Tables are indexed by the action's number, so Count itself is one past the end and must never be
// used as an index.
constexpr size_t kActions = static_cast<size_t>(Action::Count);
using Table = std::array<InputBindings::Binding, kActions>;

// As the game has always played: W and the up arrow walk, Space uses, F the flashlight, Q and
// E lean, Shift sprints; on the controller the D-pad walks too, south uses, north the
// flashlight, the shoulders lean, a trigger or a left-stick click sprints. J and L turn for
// a player without a mouse.
Table Defaults() {
    using K = Key;
    using P = PadButton;
    // An action given no line below starts with two empty lists, which means nothing presses it.
    Table t;
    auto set = [&t](Action a, std::vector<Key> keys, std::vector<PadButton> buttons) {
        t[static_cast<size_t>(a)] = {std::move(keys), std::move(buttons)};
    };
    set(Action::MoveForward, {K::W, K::Up}, {P::DpadUp});
    set(Action::MoveBack, {K::S, K::Down}, {P::DpadDown});
    set(Action::MoveLeft, {K::A, K::Left}, {P::DpadLeft});
    set(Action::MoveRight, {K::D, K::Right}, {P::DpadRight});
    set(Action::TurnLeft, {K::J}, {});
    set(Action::TurnRight, {K::L}, {});
    set(Action::Use, {K::Space}, {P::South});
    set(Action::Sprint, {K::LeftShift}, {P::LeftTrigger, P::RightTrigger, P::LeftStick});
    set(Action::Flashlight, {K::F}, {P::North});
    set(Action::LeanLeft, {K::Q}, {P::LeftShoulder});
    set(Action::LeanRight, {K::E}, {P::RightShoulder});
    return t;
}

// Never changed after its first use, so Store and IsDefault can compare against it and the resets
// can copy from it.
const Table& DefaultTable() {
    static const Table t = Defaults();
    return t;
}

// Starts as the defaults, so lookups work even before Load has run.
Table& Current() {
    static Table t = Defaults();
    return t;
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

template <class T, class Label>
std::string JoinLabels(const std::vector<T>& items, Label label) {
    if (items.empty()) return "-";
    std::string out;
    for (const T& item : items) {
        if (!out.empty()) out += " / ";
        out += label(item);
    }
    return out;
}

// The stored form: no spaces around the comma, because Parse hands each piece to the name lookup
// untrimmed.
template <class T, class Name>
std::string JoinNames(const std::vector<T>& items, Name name) {
    std::string out;
    for (const T& item : items) {
        if (!out.empty()) out += ",";
        out += name(item);
    }
    return out;
}

// Takes `item` from whichever other action has it; one left with nothing gets `taker`'s old
// first one, so a swap never leaves an action unpressable.
template <class T>
void Take(Action taker, T item, std::vector<T> InputBindings::Binding::*list) {
    // The member pointer picks the keys or the buttons, so both kinds swap by the same rules.
    // Binding F to MoveForward from the defaults: Flashlight loses F, is empty and gets W, and
    // MoveForward ends with F alone, so the up arrow then presses nothing.
    Table& t = Current();
    std::vector<T>& mine = t[static_cast<size_t>(taker)].*list;
    const std::vector<T> old = mine;
    for (size_t i = 0; i < kActions; ++i) {
        if (i == static_cast<size_t>(taker)) continue;
        std::vector<T>& theirs = t[i].*list;
        if (std::find(theirs.begin(), theirs.end(), item) == theirs.end()) continue;
        std::erase(theirs, item);
        // An action that still has another input gets nothing in exchange: binding W to Use leaves
        // MoveForward with the up arrow.
        if (theirs.empty())
            for (const T& o : old)
                if (o != item) {
                    theirs.push_back(o);
                    break;
                }
    }
    // Replaces the whole list, also when the taker already had the item: binding W to MoveForward
    // again drops the up arrow.
    mine = {item};
}

void Store() {
    PreferenceStore* prefs = PreferenceStore::instance();
    // Without a store the change still holds in memory until the program ends.
    if (!prefs) return;
    for (size_t i = 0; i < kActions; ++i) {
        const Action a = static_cast<Action>(i);
        const std::string keyName = std::string(InputBindings::kKeyPrefsPrefix) + ActionName(a);
        const std::string padName = std::string(InputBindings::kPadPrefsPrefix) + ActionName(a);
        const auto& now = Current()[i];
        const auto& def = DefaultTable()[i];
        // A list equal to its default is deleted rather than written, so it follows the defaults
        // if they change later. The order counts in the comparison: W,Up equals the default of
        // MoveForward, Up,W does not.
        if (now.keys == def.keys)
            prefs->DeleteKey(keyName);
        else
            prefs->SetString(keyName, JoinNames(now.keys, KeyName));
        if (now.buttons == def.buttons)
            prefs->DeleteKey(padName);
        else
            prefs->SetString(padName, JoinNames(now.buttons, PadButtonName));
    }
    prefs->Save();
}

// "W,Up" back into keys; false when any name is unknown or not bindable.
template <class T, class FromName>
bool Parse(const std::string& text, FromName fromName, std::vector<T>& out) {
    // On failure this may hold the pieces read so far, so callers use it only when Parse returns
    // true.
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        // The last piece has no comma after it, and min turns "not found" into the end of the
        // text. For "W,Up" the pieces are 0 to 1 and 2 to 4; start then becomes 5, past the size
        // of 4, and the loop ends.
        const size_t comma = std::min(text.find(',', start), text.size());
        const auto item = fromName(std::string_view(text).substr(start, comma - start));
        if (!item || !InputBindings::Bindable(*item)) return false;
        // A name written twice counts once.
        if (std::find(out.begin(), out.end(), *item) == out.end()) out.push_back(*item);
        start = comma + 1;
    }
    return !out.empty();
}

}  // namespace

const InputBindings::Binding& InputBindings::Of(Action a) {
    return Current()[static_cast<size_t>(a)];
}

const InputBindings::Binding& InputBindings::DefaultOf(Action a) {
    return DefaultTable()[static_cast<size_t>(a)];
}

bool InputBindings::IsDefault(Action a) {
    // Compares keys and buttons together, so a change to either makes the action no longer
    // default.
    return Of(a) == DefaultOf(a);
}

// Asked both by BindKey and by Parse, so a reserved key cannot come in through an edited store
// either.
bool InputBindings::Bindable(Key key) {
    return key != Key::Escape && key != Key::Count;
}

bool InputBindings::Bindable(PadButton b) {
    return b != PadButton::Start && b != PadButton::Back && b != PadButton::East &&
           b != PadButton::Count;
}

bool InputBindings::BindKey(Action a, Key key) {
    // The check on Count keeps Take from indexing past the table.
    if (!Bindable(key) || a == Action::Count) return false;
    Take(a, key, &Binding::keys);
    Store();
    return true;
}

bool InputBindings::BindButton(Action a, PadButton button) {
    if (!Bindable(button) || a == Action::Count) return false;
    Take(a, button, &Binding::buttons);
    Store();
    return true;
}

void InputBindings::ResetAll() {
    Current() = DefaultTable();
    Store();
}

void InputBindings::ResetKeys() {
    // The default lists share no key between actions, so copying them all back cannot leave one
    // key on two actions. The buttons stay as the player set them.
    for (size_t i = 0; i < kActions; ++i) Current()[i].keys = DefaultTable()[i].keys;
    Store();
}

void InputBindings::ResetButtons() {
    for (size_t i = 0; i < kActions; ++i) Current()[i].buttons = DefaultTable()[i].buttons;
    Store();
}

// Looks through the actions in enum order and leaves `action` untouched when nothing matches. One
// answer is enough because Take and Load keep a key from belonging to two actions.
bool InputBindings::Presses(Key key, Action& action) {
    for (size_t i = 0; i < kActions; ++i) {
        const auto& keys = Current()[i].keys;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            action = static_cast<Action>(i);
            return true;
        }
    }
    return false;
}

bool InputBindings::Presses(PadButton button, Action& action) {
    for (size_t i = 0; i < kActions; ++i) {
        const auto& buttons = Current()[i].buttons;
        if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) {
            action = static_cast<Action>(i);
            return true;
        }
    }
    return false;
}

std::string InputBindings::KeyLabel(Key key) {
    switch (key) {
        case Key::Escape:
            return "ESC";
        case Key::LeftShift:
            return "SHIFT";
        case Key::LeftControl:
            return "CTRL";
        case Key::LeftAlt:
            return "ALT";
        case Key::Insert:
            return "INS";
        case Key::Delete:
            return "DEL";
        case Key::PageUp:
            return "PG UP";
        case Key::PageDown:
            return "PG DN";
        case Key::Backspace:
            return "BKSP";
        default:
            // The other keys show their own name in capitals; the cases above are those whose
            // label is worded differently.
            return Upper(KeyName(key));
    }
}

std::string InputBindings::ButtonLabel(PadButton b) {
    // There is no default case, so a compiler that checks enum switches can point out a button
    // added without a label.
    switch (b) {
        case PadButton::South:
            return "A";
        case PadButton::East:
            return "B";
        case PadButton::West:
            return "X";
        case PadButton::North:
            return "Y";
        case PadButton::Back:
            return "BACK";
        case PadButton::Start:
            return "START";
        case PadButton::LeftStick:
            return "L3";
        case PadButton::RightStick:
            return "R3";
        case PadButton::LeftShoulder:
            return "LB";
        case PadButton::RightShoulder:
            return "RB";
        case PadButton::DpadUp:
            return "D-PAD \u2191";
        case PadButton::DpadDown:
            return "D-PAD \u2193";
        case PadButton::DpadLeft:
            return "D-PAD \u2190";
        case PadButton::DpadRight:
            return "D-PAD \u2192";
        case PadButton::LeftTrigger:
            return "LT";
        case PadButton::RightTrigger:
            return "RT";
        case PadButton::Count:
            break;
    }
    return "?";
}

std::string InputBindings::KeysLabel(Action a) {
    return JoinLabels(Of(a).keys, KeyLabel);
}

std::string InputBindings::ButtonsLabel(Action a) {
    return JoinLabels(Of(a).buttons, ButtonLabel);
}

void InputBindings::Load() {
    // Starting from the defaults means an absent or unreadable entry needs no handling of its own,
    // and a second Load forgets bindings that were never stored.
    Current() = DefaultTable();
    const PreferenceStore* prefs = PreferenceStore::instance();
    if (!prefs) return;
    for (size_t i = 0; i < kActions; ++i) {
        const Action a = static_cast<Action>(i);
        const std::string keyName = std::string(kKeyPrefsPrefix) + ActionName(a);
        const std::string padName = std::string(kPadPrefsPrefix) + ActionName(a);
        if (prefs->HasKey(keyName)) {
            std::vector<Key> keys;
            const std::string v = prefs->GetString(keyName);
            // Parsed into a local list first, so one bad name rejects the whole entry and leaves
            // the default list in place.
            if (Parse(v, KeyFromName, keys))
                Current()[i].keys = keys;
            else
                Log::Warning("controls: the stored keys \"" + v + "\" of " + keyName +
                             " name no key that can be bound; " + ActionName(a) +
                             " keeps its default");
        }
        if (prefs->HasKey(padName)) {
            std::vector<PadButton> buttons;
            const std::string v = prefs->GetString(padName);
            if (Parse(v, PadButtonFromName, buttons))
                Current()[i].buttons = buttons;
            else
                Log::Warning("controls: the stored buttons \"" + v + "\" of " + padName +
                             " name no button that can be bound; " + ActionName(a) +
                             " keeps its default");
        }
    }
    // Two actions may not share a key: a store edited by hand keeps the first action's.
    for (size_t i = 0; i < kActions; ++i)
        for (size_t j = i + 1; j < kActions; ++j) {
            for (Key k : Current()[i].keys) std::erase(Current()[j].keys, k);
            for (PadButton b : Current()[i].buttons) std::erase(Current()[j].buttons, b);
        }
}

void InputBindings::Reset() {
    Current() = DefaultTable();
}

}  // namespace engine
