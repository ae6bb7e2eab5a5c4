#pragma once

#include <string>

namespace engine {

class Selectable;

// The menus by keyboard and controller, as by touch: one control has the focus, drawn with a
// ring while the player moves with keys or a controller (a touch or the mouse hides it, and
// moves the focus to what it pressed).
//
// - The arrows, the D-pad or the left stick move the focus to the nearest control that way
//   (Tab to the next in reading order); on a slider left and right move its value instead.
// - Enter or the controller's south button presses it (a button clicks, a toggle flips, a
//   dropdown opens its list, whose rows the arrows then walk).
// - Escape or the east button presses the screen's back control (Selectable::backAction), or
//   closes an open list; where a screen has none Escape keeps its own meaning (the main
//   menu's exit question, pausing in a house).
// - Over a native dialog the arrows walk its buttons and Enter answers.
//
// Only controls a finger could press now take the focus: active, interactable, navigable and
// on top at their centre, so a panel or popup takes the focus from the screen below it. When
// the focused control goes, the focus returns to the last focused control that can be pressed
// again (back from a sibling screen, a panel closed), or the screen's focusFirst control, or
// its first in reading order. Where controls can take the focus the keys and buttons above are
// the menu's: Input hears none of them as actions.
class UINavigation {
  public:
    // Called by Input when each frame begins, after the keys and buttons are read.
    static void Step();

    // The control that Enter presses now (the focus checked against the screen), or null.
    static Selectable* focused();
    // The focused button of the topmost native dialog, or -1 when none is open.
    static int dialogFocus();
    // The focused row of an open dropdown's list, or -1 when no list is open.
    static int dropdownFocus();
    // Whether the focus is drawn: the last thing the player moved the menus with was a key or
    // a controller.
    static bool visible();

    // A screen may put the focus on a control itself (it need not be pressable yet).
    static void SetFocus(Selectable* control);
    // While held (a control waiting for the key or button to bind), every key and button is
    // left to the game: the focus stays where it is and nothing is consumed. A count, so two
    // holders do not release each other.
    static void Hold();
    static void Release();
    static bool held();
    // The pointer went down (on `pressed`, a control, or null).
    static void PointerUsed(Selectable* pressed);

    // The focus as automation reads it: the focused object's name, the option text of an open
    // list's row, a dialog button's label; empty when nothing has it.
    static std::string Describe();

    static constexpr float kRepeatDelay = 0.4f;   // s a direction is held before it repeats
    static constexpr float kRepeatEvery = 0.12f;  // s between repeats

    static void Reset();
};

}  // namespace engine
