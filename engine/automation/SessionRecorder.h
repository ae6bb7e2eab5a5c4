#pragma once

#include <cstdint>
#include <string>

#include "engine/automation/AutomationScript.h"

namespace engine {

class Engine;

// Writes a session down as an automation script (--record FILE), so that a player's bug report
// becomes a file that shows the bug: replayed with --script on a fresh data directory it gives
// the same event stream.
//
// What it writes, in the order it happened:
// - at the top, `launch` lines: what the launch was made of (seed, identity, the screen, the
//   device's clock, the store's values);
// - every feeding call that entered through engine::Input from outside the frame's own logic
//   (keys, pointers, the controller, axes, look) and every change of the application's
//   lifecycle: `input ...` when automation made it between two frames, `device ...` when a
//   device made it as the frame read the window's events;
// - the length of every frame (`frames N`, or `step TICKS N` for other lengths);
// - a script's own commands that act on the game by other ways (click, dialog, ads, prefs set,
//   net, clock, player, print, expect ...), as written.
// Feeding calls the frame's logic makes itself (an on-screen button pressing its key) are not
// written: replaying what caused them makes them again.
class SessionRecorder {
  public:
    // Starts a recording of `engine`'s frames into `file` (created or replaced). False with
    // `error` if it cannot. The engine outlives the recording (Close before it goes).
    static bool Open(Engine& engine, const std::string& file, std::string& error);
    static bool active();
    // A line as it is (the `launch` lines, comments), written before anything pending.
    static void WriteLine(const std::string& line);

    // The script runner: a command that acts other than through Input, as written.
    static void Command(const AutomationLine& line);
    // Frames a command runs by itself (a click delivered in the next frame) are not written:
    // the command runs them again when replayed.
    static void SuspendFrames(bool suspended);

    // Writes what is pending and closes the file. False when something could not be written.
    static bool Close();
};

}  // namespace engine
