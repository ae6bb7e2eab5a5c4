#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/LaunchOptions.h"

namespace app {

// Everything the command line sets. Options that the engine's layers read go into `launch`;
// options only the app acts on live here.
struct Args {
    engine::LaunchOptions launch;
    std::string script;         // --script FILE, "-" for standard input
    std::string eventsFile;     // --events FILE
    std::string recordFile;     // --record FILE
    std::string dataRoot;       // --data-root DIR; empty: found next to the executable
    size_t scriptStart = 0;     // internal: resume a script after a restart
    long long clockOffset = 0;  // internal: the device clock moved before a restart (ticks)
    bool seedGiven = false;
    bool validateLevels = false;
    std::string levelsDir;  // --levels-dir DIR; empty: the built-in houses
    bool fullscreen = false;
    bool help = false;
    // The screen the game lays itself out on: --window, --dpi, --safe-inset, --text-scale.
    int windowWidth = 1280, windowHeight = 720;  // pixels
    float dpi = 0;                               // 0: what the display reports
    float safeInsets[4] = {0, 0, 0, 0};          // left, top, right, bottom; pixels
    float textScale = 1;
};

// One row per option: parsing, `--help` and validation all come from this table.
struct Option {
    std::string name;   // "--seed"
    std::string value;  // the value's placeholder in --help ("N"); empty for a switch
    std::string help;   // one line for --help; empty for an internal option (not listed)
    // Applies the option (its value, or "" for a switch) to `args`. Returns an error that
    // says what the option needs, or "" when the value was good.
    std::function<std::string(Args& args, const std::string& value)> apply;
    bool relaunch = true;  // passed on as given when `restart` relaunches the game
};

const std::vector<Option>& Options();

// The --help text, from the table.
std::string Usage();

// Parses the command line into `args` (defaults first). Returns -1 to go on, or the exit code
// to leave with: 0 after --help, 2 after a bad option (its message and the usage are on
// standard error).
int ParseArgs(int argc, char** argv, Args& args);

// The command line for a relaunch: every option as given, without the internal ones and
// --script (the relaunch names them anew).
std::vector<std::string> RelaunchArgs(int argc, char** argv);

// Applies one option of the table by name ("--seed"), as if given on the command line; `value`
// is empty for a switch. Returns "" or why it is refused.
std::string ApplyOption(Args& args, const std::string& name, const std::string& value);

// Value checks shared by the table's rows; each returns "" or the reason the text is refused.
// A whole number from `min` to `max`, digits only (a leading '-' when min < 0).
std::string ParseWhole(const std::string& text, long long min, long long max, long long& out);
// A decimal number from `min` to `max` ("1.25", "400").
std::string ParseDecimal(const std::string& text, double min, double max, double& out);

}  // namespace app
