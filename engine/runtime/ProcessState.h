#pragma once

namespace engine {

// What the engine keeps for the whole process rather than in an engine object: the clock,
// input and its bindings, the app's lifecycle, the UI's pointer and focus state and its
// screen, the render settings, the master volume, the log's once-only keys. A launch starts
// them afresh: Engine's constructor calls Reset, and its destructor too, so that what one
// engine (a test's, a relaunch's) left behind never reaches the next or code that runs
// without one. A new static of this kind is reset here and nowhere else.
//
// Not here, on purpose: the device (Platform: configured before the engine and kept across a
// relaunch), and the definitions registered for the whole process (scenes, templates,
// automation commands).
class ProcessState {
  public:
    static void Reset();
};

}  // namespace engine
