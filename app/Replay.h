#pragma once

#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/automation/AutomationScript.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace app {

// A script's `launch` lines make the launch a recording was made of: options of the command
// line (seed, app-id, version-name, offline, level, autoplay, autoplay-habits, ads-console,
// window, dpi, safe-inset, text-scale), the device's clock and the store's values.

// The options among the launch lines, applied over the command line's. "" or the error.
std::string ApplyLaunchOptions(const std::vector<engine::AutomationLine>& lines, Args& args);

// The device clock and the store's values, before the first scene is made. The values go into
// an empty store only (a fresh data directory), and only at the first launch of a run (after a
// restart the store carries on). "" or the error.
std::string ApplyLaunchState(const std::vector<engine::AutomationLine>& lines,
                             engine::PreferenceStore& store, bool firstLaunch);

// Whether the script has a `restart` (a recording covers one launch).
bool Restarts(const std::vector<engine::AutomationLine>& lines);

// --record: pins the device clock where it stands, opens the recording and writes the launch
// lines that make this launch again. "" or the error.
std::string StartRecording(const Args& args, engine::Engine& engine);

}  // namespace app
