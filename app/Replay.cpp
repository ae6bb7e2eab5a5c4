/*
 * Translates between a launch and the `launch` lines at the head of a script. StartRecording
 * writes the lines from the running engine. For a replay, ApplyLaunchOptions first puts the option
 * lines into Args, before main() builds the engine from them, and ApplyLaunchState then sets the
 * clock and store once the engine exists. Both readers stop at the first line that is not a
 * `launch` and index the arguments directly, so the lines must already have their full number of
 * arguments.
 */
#include "app/Replay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/automation/SessionRecorder.h"
#include "engine/core/EventValue.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UIScreen.h"

namespace app {

namespace {

// The options a launch line may set: what makes a session, not where its files are.
const std::set<std::string>& LaunchOptions() {
    // Names are without the leading dashes, which ApplyLaunchOptions adds. Each also needs a row
    // in the option table, or ApplyOption refuses it as unknown.
    static const std::set<std::string> names{"seed",   "app-id",   "version-name",    "offline",
                                             "level",  "autoplay", "autoplay-habits", "ads-console",
                                             "window", "dpi",      "safe-inset",      "text-scale"};
    return names;
}

std::string Where(const engine::AutomationLine& l) {
    return "line " + std::to_string(l.number) + ": ";
}

// JSON escapes quotes and line breaks, so a text holding them still fits on one script line.
std::string Json(const std::string& text) {
    return engine::EventValue(text).ToJson();
}

std::string Number(float v) {
    char buf[32];
    // Nine significant digits bring any finite float back exactly: 0.1f is written as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

bool Restarts(const std::vector<engine::AutomationLine>& lines) {
    for (const auto& l : lines)
        if (l.command == "restart") return true;
    return false;
}

std::string ApplyLaunchOptions(const std::vector<engine::AutomationLine>& lines, Args& args) {
    for (const auto& l : lines) {
        if (l.command != "launch") break;  // they come first
        const std::string& name = l.args[0];
        // These two need the engine's platform and store, so they are left to ApplyLaunchState.
        if (name == "store" || name == "device-clock") continue;
        if (!LaunchOptions().contains(name))
            return Where(l) + "'launch " + name + "' is not an option a launch is made of";
        // "launch seed 5" becomes --seed with "5"; a switch such as "launch offline" has no second
        // argument and passes an empty value.
        const std::string why =
            ApplyOption(args, "--" + name, l.args.size() > 1 ? l.args[1] : std::string());
        if (!why.empty()) return Where(l) + why;
    }
    return "";
}

std::string ApplyLaunchState(const std::vector<engine::AutomationLine>& lines,
                             engine::PreferenceStore& store, bool firstLaunch) {
    // Does two jobs: the emptiness test runs only before the first store line, as the values set
    // here would fail it afterwards, and the save at the end happens only if there was such a
    // line.
    bool checkedEmpty = false;
    for (const auto& l : lines) {
        if (l.command != "launch") break;
        const auto& a = l.args;
        // Skipped after a restart, when main() has already set the offset handed over by
        // --device-clock-offset.
        if (a[0] == "device-clock" && firstLaunch)
            engine::Platform::PinDeviceClock(std::strtoll(a[1].c_str(), nullptr, 10));
        if (a[0] != "store" || !firstLaunch) continue;
        // Never over a player's progress: a replay starts from the recorded store alone.
        if (!checkedEmpty && !store.Keys().empty())
            return Where(l) +
                   "the store already holds values; replay a recording on a fresh --data-dir";
        checkedEmpty = true;
        // The arguments are "store", key, type and value, as StartRecording writes them. Any type
        // but int and float is stored as a string.
        if (a[2] == "int")
            store.SetInt(a[1], static_cast<int32_t>(std::strtol(a[3].c_str(), nullptr, 10)));
        else if (a[2] == "float")
            store.SetFloat(a[1], std::strtof(a[3].c_str(), nullptr));
        else
            store.SetString(a[1], a[3]);
    }
    if (checkedEmpty && !store.Save())
        return "the recorded store's values could not be saved in the data directory";
    return "";
}

std::string StartRecording(const Args& args, engine::Engine& engine) {
    const engine::PreferenceStore& store = engine.prefs();
    using engine::Platform;
    // From here on the device's clock runs with the game's clock, as the replay's will.
    const int64_t clock = Platform::LocalDateTimeTicks();
    Platform::SetDeviceClockOffsetTicks(0);
    Platform::PinDeviceClock(clock);

    std::string error;
    if (!engine::SessionRecorder::Open(engine, args.recordFile, error)) return error;
    const auto& l = args.launch;
    std::vector<std::string> out{
        "# A session of Hollow House " + l.versionName + ", recorded with --record " +
            (l.headless ? "headless" : "in a window") + ". Replay it the same way on a fresh",
        std::string("# data directory: hollowhouse ") + (l.headless ? "--headless " : "") +
            "--script FILE --data-dir NEW_DIR",
        "launch seed " + std::to_string(l.seed),
        "launch app-id " + Json(l.appId),
        "launch version-name " + Json(l.versionName),
    };
    if (l.offline) out.push_back("launch offline");
    // A negative level gets no line; --level would refuse it, as its range starts at 0.
    if (l.level >= 0) out.push_back("launch level " + std::to_string(l.level));
    // Tested first because --autoplay-habits sets both flags: this one line brings both back,
    // while "launch autoplay" would lose the habits.
    if (l.autoplayHabits)
        out.push_back("launch autoplay-habits");
    else if (l.autoplay)
        out.push_back("launch autoplay");
    if (l.adsConsole) out.push_back("launch ads-console");
    // The screen as the game lays itself out on it, whatever the window made of the options.
    out.push_back("launch window " + std::to_string(engine::UIScreen::width()) + "x" +
                  std::to_string(engine::UIScreen::height()));
    out.push_back("launch dpi " + Number(engine::UIScreen::dpi()));
    const auto& in = engine::UIScreen::safeInsets();
    // Rounded because --safe-inset reads whole numbers only. Insets of zero need no line.
    if (!(in == engine::UIScreen::Insets{}))
        out.push_back("launch safe-inset " + std::to_string(std::lround(in.left)) + "," +
                      std::to_string(std::lround(in.top)) + "," +
                      std::to_string(std::lround(in.right)) + "," +
                      std::to_string(std::lround(in.bottom)));
    if (engine::UIScreen::textScale() != 1)
        out.push_back("launch text-scale " + Number(engine::UIScreen::textScale()));
    out.push_back("launch device-clock " + std::to_string(clock));
    // main() calls this after ApplyLaunchState, so recording during a replay includes the values
    // that replay put in.
    for (const std::string& key : store.Keys()) {
        const std::string type = store.TypeOf(key).value_or("string");
        std::string value = type == "int"     ? std::to_string(store.GetInt(key))
                            : type == "float" ? Number(store.GetFloat(key))
                                              : Json(store.GetString(key));
        out.push_back("launch store " + Json(key) + " " + type + " " + value);
    }
    // These lines must precede the session's own commands, since both readers stop at the first
    // other line.
    for (const std::string& line : out) engine::SessionRecorder::WriteLine(line);
    return "";
}

}  // namespace app
