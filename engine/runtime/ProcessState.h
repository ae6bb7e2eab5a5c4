#pragma once

#include <functional>
#include <string>

namespace engine {

// What the engine keeps for the whole process rather than in an engine object: the clock,
// input and its bindings, the app's lifecycle, the UI's pointer and focus state and its
// screen, the render settings, the master volume, the log's once-only keys. A launch starts
// them afresh: Engine's constructor calls Reset, and its destructor too, so that what one
// engine (a test's, a relaunch's) left behind never reaches the next or code that runs
// without one. A new static of this kind is reset here and nowhere else.
//
// The layers above the engine keep statics of the same kind (the services' stand-ins, the
// game's shared values). The engine cannot name them, so each layer hands its reset to
// OnReset, once per process before its first engine (content::RegisterProcessState does it
// for every layer); Reset then runs them too, after the engine's own.
//
// Not here, on purpose:
// - The device (Platform: the app id, the version, the network, the clock offset). main()
//   configures it before the first engine exists from the command line, and a relaunch in the
//   same process keeps it; resetting it here would undo the command line. A test that changes
//   it calls Platform::Reset itself.
// - The definitions registered for the whole process: scenes (SceneManager), named templates
//   (Resources), automation commands. main() registers them once, after the engine starts
//   (content::RegisterContent, content::RegisterAutomation) — resetting them on the next
//   engine would leave a relaunch without scenes. A test that registers its own clears them.
class ProcessState {
  public:
    static void Reset();
    // Adds a layer's reset, run by every Reset after the engine's own, in the order added. One
    // per `layer`: adding one under a name already known replaces it (registering twice is
    // harmless).
    static void OnReset(const std::string& layer, std::function<void()> reset);
};

}  // namespace engine
