// The engine's own automation commands and queries: the scene, the clock, objects by PATH,
// the preferences store, native dialogs, the device (net, clock, app) and the window; the UI's,
// the input's and the replay's commands register from their own files.

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/automation/InputAutomation.h"
#include "engine/automation/ReplayFeeds.h"
#include "engine/automation/UIAutomation.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Display.h"
#include "engine/render/RenderTestRoom.h"
#include "engine/render/ShadowTestRoom.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestCanvas.h"

namespace engine {

namespace {

constexpr double kMaxClockAdvance = 100 * 366 * 86400.0;  // a century, in seconds

bool PrefsGrammar(const AutomationLine& l, std::string& error) {
    const auto& a = l.args;
    if (a.empty()) {
        error = "'prefs' takes set KEY TYPE VALUE or get KEY";
        return false;
    }
    if (a[0] == "get") return grammar::Arity(l, 2, 2, error);
    if (a[0] != "set") {
        error = "'prefs' takes set or get";
        return false;
    }
    if (!grammar::Arity(l, 4, 4, error)) return false;
    if (a[2] == "int") {
        if (grammar::IsInt32(a[3])) return true;
        error = "an int value must be a whole number from -2147483648 to 2147483647, not '" + a[3] +
                "'";
        return false;
    }
    if (a[2] == "float") {
        // The store keeps 32-bit floats: a larger value would be stored as infinity.
        constexpr double kFloatMax = std::numeric_limits<float>::max();
        return grammar::NumberIn(a[3], -kFloatMax, kFloatMax, "a float value", error);
    }
    if (a[2] == "string") return true;
    error = "prefs type must be int, float or string, not '" + a[2] + "'";
    return false;
}

EventValue PrefsValue(const std::string& key) {
    const PreferenceStore* p = PreferenceStore::instance();
    if (!p) return {};
    const auto type = p->TypeOf(key);
    if (!type) return {};
    if (*type == "int") return p->GetInt(key);
    if (*type == "float") return p->GetFloat(key);
    return p->GetString(key);
}
// The `render` query: the last drawn frame's FrameStats, or one field of them.
EventValue RenderQuery(const std::string& field, std::string& error) {
    Display* d = Display::instance();
    if (!d) {
        error = "'render' needs a window: this run is headless";
        return {};
    }
    const Display::FrameStats& s = d->stats();
    const EventValue::Fields all{
        {"drawCalls", s.drawCalls},
        {"worldDrawCalls", s.worldDrawCalls},
        {"shadowDrawCalls", s.shadowDrawCalls},
        {"uiDrawCalls", s.uiDrawCalls},
        {"triangles", s.triangles},
        {"shadowMaps", s.shadowMaps},
        {"lights", s.lights},
        {"skinned", s.skinned},
        {"renderScale", s.renderScale},
        {"hdr", s.hdr},
        {"quality", Platform::qualityLevel()},
        {"textureBytes", s.textureBytes},
        {"meshBytes", s.meshBytes},
        {"shaderPrograms", s.shaderPrograms},
    };
    if (field.empty()) return EventValue::Object(all);
    for (const auto& [name, value] : all)
        if (name == field) return value;
    std::string names;
    for (const auto& f : all) names += (names.empty() ? "" : ", ") + f.first;
    error = "'render' has no field '" + field + "' (" + names + ")";
    return {};
}
}  // namespace

void Automation::RegisterEngineCommands() {
    UIAutomation::Register();
    ReplayFeeds::Register();
    InputAutomation::Register();
    // The engine's demo scenes, for a person to look at and for the window's tests.
    UITestCanvas::Register();
    RenderTestRoom::Register();
    ShadowTestRoom::Register();
    RegisterQuery("scene", QueryArg::None, [](const std::string&, std::string&) -> EventValue {
        return SceneManager::activeSceneIndex();
    });
    RegisterQuery("time", QueryArg::None,
                  [](const std::string&, std::string&) -> EventValue { return Time::time(); });
    RegisterQuery("active", QueryArg::Required,
                  [](const std::string& path, std::string& error) -> EventValue {
                      GameObject* o = Resolve(path, error);
                      return o ? EventValue(o->activeInHierarchy()) : EventValue();
                  });
    RegisterQuery(
        "exists", QueryArg::Required,
        [](const std::string& path, std::string&) -> EventValue { return !FindAll(path).empty(); });
    RegisterQuery(
        "prefs", QueryArg::Required,
        [](const std::string& key, std::string&) -> EventValue { return PrefsValue(key); });
    RegisterQuery("dialogs", QueryArg::None, [](const std::string&, std::string&) -> EventValue {
        EventValue::List titles;
        for (const auto& d : DialogKit::open()) titles.emplace_back(d.title);
        return EventValue(titles);
    });

    // app background|foreground|focus|unfocus: background also takes the focus and foreground
    // gives it back, as a phone does.
    RegisterCommand({
        .name = "app",
        .grammar =
            [](const AutomationLine& l, std::string& error) {
                return grammar::Arity(l, 1, 1, error) &&
                       grammar::OneOf(l.args[0], {"background", "foreground", "focus", "unfocus"},
                                      "'app' takes background, foreground, focus or unfocus",
                                      error);
            },
        .handler =
            [](const std::vector<std::string>& a) {
                if (a[0] == "background") {
                    AppLifecycle::SetFocused(false);
                    AppLifecycle::SetInBackground(true);
                } else if (a[0] == "foreground") {
                    AppLifecycle::SetInBackground(false);
                    AppLifecycle::SetFocused(true);
                } else {
                    AppLifecycle::SetFocused(a[0] == "focus");
                }
                return CommandResult::Ok();
            },
        .kind = CommandKind::Feeds,
    });
    // screenshot FILE: the window's last frame as a PNG (windowed runs only).
    RegisterCommand({
        .name = "screenshot",
        .grammar = grammar::Words(1),
        .handler =
            [](const std::vector<std::string>& a) {
                Display* d = Display::instance();
                if (!d)
                    return CommandResult::Fail("'screenshot' needs a window: this run is headless");
                std::string error;
                if (!d->Screenshot(a[0], error)) return CommandResult::Fail(error);
                return CommandResult::Ok();
            },
        .kind = CommandKind::Looks,
    });
    // What the last frame drew, to hold the quality levels to their budgets from outside.
    RegisterQuery("render", QueryArg::Optional, RenderQuery);
    // quality N: the quality level from the next frame, for this run only (the settings'
    // choice is what is stored), so one view can be seen at every level.
    RegisterCommand({
        .name = "quality",
        .grammar =
            [](const AutomationLine& l, std::string& error) {
                return grammar::Arity(l, 1, 1, error) &&
                       grammar::Whole(l.args[0], 0, 5, "the quality level", error);
            },
        .handler =
            [](const std::vector<std::string>& a) {
                Platform::SetQualityLevel(std::atoi(a[0].c_str()));
                return CommandResult::Ok();
            },
    });
    // net online|offline
    RegisterCommand({
        .name = "net",
        .grammar =
            [](const AutomationLine& l, std::string& error) {
                return grammar::Arity(l, 1, 1, error) &&
                       grammar::OneOf(l.args[0], {"online", "offline"},
                                      "'net' takes online or offline", error);
            },
        .handler =
            [](const std::vector<std::string>& a) {
                Platform::SetInternetReachable(a[0] == "online");
                return CommandResult::Ok();
            },
    });
    // clock advance S: the device's date-time moves on; the game clock is not touched.
    RegisterCommand({
        .name = "clock",
        .grammar =
            [](const AutomationLine& l, std::string& error) {
                if (!grammar::Arity(l, 2, 2, error)) return false;
                if (l.args[0] != "advance") {
                    error = "'clock' takes advance S";
                    return false;
                }
                // A century at a time at most; the device clock itself stops at the year 9999.
                return grammar::NumberIn(l.args[1], 0, kMaxClockAdvance, "seconds", error);
            },
        .handler =
            [](const std::vector<std::string>& a) {
                if (!Platform::AdvanceDeviceClock(std::strtod(a[1].c_str(), nullptr)))
                    return CommandResult::Fail(
                        "the device clock cannot go past the end of the year 9999");
                return CommandResult::Ok();
            },
    });
    // prefs set KEY TYPE VALUE | prefs get KEY (which prints the stored value)
    RegisterCommand({
        .name = "prefs",
        .grammar = PrefsGrammar,
        .handler =
            [](const std::vector<std::string>& a) {
                PreferenceStore* p = PreferenceStore::instance();
                if (!p) return CommandResult::Fail("the preferences store is not open");
                const std::string& key = a[1];
                if (a[0] == "get") {
                    EventStream::Emit(
                        "print", {{"what", "prefs"}, {"arg", key}, {"value", PrefsValue(key)}});
                    return CommandResult::Ok();
                }
                if (a[2] == "int")
                    p->SetInt(key, static_cast<int32_t>(std::strtol(a[3].c_str(), nullptr, 10)));
                else if (a[2] == "float")
                    p->SetFloat(key, std::strtof(a[3].c_str(), nullptr));
                else
                    p->SetString(key, a[3]);
                p->Save();
                return CommandResult::Ok();
            },
    });
    // dialog BUTTON | dialog dismiss: answers the topmost native dialog.
    RegisterCommand({
        .name = "dialog",
        .grammar = grammar::Words(1),
        .handler =
            [](const std::vector<std::string>& a) {
                if (DialogKit::open().empty()) return CommandResult::Fail("no dialog is open");
                // As a finger would find it: not under what is drawn over the dialogs.
                if (const Canvas* cover = EventSystem::DialogCover())
                    return CommandResult::Fail(
                        "the native dialog '" + DialogKit::open().back().title + "' is under '" +
                        cover->gameObject().name() + "', which is drawn over the dialogs");
                if (a[0] == "dismiss") {
                    DialogKit::Dismiss();
                    return CommandResult::Ok();
                }
                if (!DialogKit::Answer(a[0]))
                    return CommandResult::Fail("the topmost dialog '" +
                                               DialogKit::open().back().title +
                                               "' has no button '" + a[0] + "'");
                return CommandResult::Ok();
            },
    });
}

}  // namespace engine
