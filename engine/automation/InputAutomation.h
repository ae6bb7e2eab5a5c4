#pragma once

namespace engine {

// The automation's key, axis, touch and controller commands. They feed Input exactly as the
// window's devices do, so a script's fingers and pad go the same way as a player's (headless
// too):
//
//   key NAME            the key goes down in the next frame (Escape, ...)
//   axis NAME V         "Joystick Move X" or "Joystick Move Y" at V (-1..1) until changed
//   touch down ID X Y   a finger (ID >= 1) lands at window pixels X, Y (from the top-left)
//   touch move ID X Y   it moves there
//   touch up ID         it lifts where it last was
//   pad button NAME [down|up]   a controller button: pressed and released, or held / let go
//   pad axis NAME V     a controller axis until changed: sticks -1..1 (y down), triggers 0..1
//
// What they feed is routed when the next frame begins.
class InputAutomation {
  public:
    static void Register();
};

}  // namespace engine
