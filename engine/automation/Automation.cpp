#include "engine/automation/Automation.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/automation/EventStream.h"
#include "engine/automation/ReplayFeeds.h"
#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputAutomation.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Display.h"
#include "engine/render/RenderTestRoom.h"
#include "engine/render/ShadowTestRoom.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/ui/UIAutomation.h"
#include "engine/ui/UITestCanvas.h"

namespace engine {

namespace {
struct QueryDef {
    QueryArg arg = QueryArg::None;
    Automation::QueryHandler handler;
};
// Process-wide tables of what each layer answers: definitions, made once before a script is
// read and the same for every engine the process runs.
std::map<std::string, CommandDef>& Commands() {
    static std::map<std::string, CommandDef> c;
    return c;
}
std::map<std::string, QueryDef>& Queries() {
    static std::map<std::string, QueryDef> q;
    return q;
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// A component's class name, demangled once per class.
const std::string& ClassNameOf(const Component& c) {
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index type(typeid(c));
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, c.typeName()).first;
    return it->second;
}

// A segment names an object by its name or by the class of one of the game's components on
// it (the game's and the kit's scripts: RoomKeyPickUp, SimpleRewardedVideoHandler). Engine
// parts (Button, Text, Collider) are left out, or every path through the UI would be
// ambiguous.
bool SegmentMatches(const GameObject& obj, const std::string& segment) {
    if (obj.name() == segment) return true;
    for (const auto& c : obj.components())
        if (c->isScript() && ClassNameOf(*c) == segment) return true;
    return false;
}

// Greedy from the nearest ancestor up: enough to decide whether the segments appear in order.
bool AncestorsMatch(const GameObject& obj, const std::vector<std::string>& parts) {
    if (parts.size() < 2) return true;
    size_t want = parts.size() - 1;  // index of the next segment to find, going up
    for (const Transform* t = obj.transform().parent(); t && want > 0; t = t->parent()) {
        if (SegmentMatches(t->gameObject(), parts[want - 1])) --want;
    }
    return want == 0;
}

// Destroyed this frame, itself or with an ancestor: it counts as absent already.
bool GoingAway(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (t->gameObject().isDestroyPending()) return true;
    return false;
}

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
}  // namespace

void Automation::RegisterCommand(CommandDef command) {
    HH_ASSERT(!command.name.empty() && command.grammar && command.handler,
              "an automation command needs a name, a grammar and a handler");
    std::string name = command.name;
    Commands()[name] = std::move(command);
}
void Automation::RegisterQuery(const std::string& what, QueryArg arg, QueryHandler handler) {
    HH_ASSERT(!what.empty() && handler, "an automation query needs a name and a handler");
    Queries()[what] = {arg, std::move(handler)};
}
const CommandDef* Automation::FindCommandDef(const std::string& name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : &it->second;
}
const Automation::CommandHandler* Automation::FindCommand(const std::string& name) {
    const CommandDef* def = FindCommandDef(name);
    return def ? &def->handler : nullptr;
}
const Automation::QueryHandler* Automation::FindQuery(const std::string& what) {
    auto it = Queries().find(what);
    return it == Queries().end() ? nullptr : &it->second.handler;
}
bool Automation::FindQueryArg(const std::string& what, QueryArg& arg) {
    auto it = Queries().find(what);
    if (it == Queries().end()) return false;
    arg = it->second.arg;
    return true;
}

std::vector<GameObject*> Automation::FindAll(const std::string& path) {
    std::vector<GameObject*> out;
    if (!World::HasCurrent()) return out;
    const auto parts = SplitPath(path);
    for (const auto& o : World::Current().objects()) {
        if (!SegmentMatches(*o, parts.back()) || GoingAway(*o)) continue;
        if (AncestorsMatch(*o, parts)) out.push_back(o.get());
    }
    return out;
}

namespace {
bool noMatch = false;
}

bool Automation::sawNoMatch() {
    return noMatch;
}
void Automation::ClearNoMatch() {
    noMatch = false;
}

GameObject* Automation::Resolve(const std::string& path, std::string& error) {
    const auto found = FindAll(path);
    if (found.size() == 1) return found[0];
    if (found.empty()) noMatch = true;
    error = found.empty() ? "no object matches '" + path + "'"
                          : std::to_string(found.size()) + " objects match '" + path +
                                "'; name an ancestor too (A/B)";
    return nullptr;
}

void Automation::RegisterEngineCommands() {
    UIAutomation::Register();
    ReplayFeeds::Register();
    InputAutomation::Register();
    AppLifecycle::RegisterAutomation();
    Display::RegisterAutomation();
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
