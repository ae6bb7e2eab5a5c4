#include "engine/automation/Automation.h"

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/automation/ReplayFeeds.h"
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
#include "engine/runtime/AppLifecycle.h"
#include "engine/ui/UIAutomation.h"
#include "engine/ui/UITestCanvas.h"

namespace engine {

namespace {
std::map<std::string, Automation::CommandHandler>& Commands() {
    static std::map<std::string, Automation::CommandHandler> c;
    return c;
}
std::map<std::string, Automation::QueryHandler>& Queries() {
    static std::map<std::string, Automation::QueryHandler> q;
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

void Automation::RegisterCommand(const std::string& name, CommandHandler handler) {
    Commands()[name] = std::move(handler);
}
void Automation::RegisterQuery(const std::string& what, QueryHandler handler) {
    Queries()[what] = std::move(handler);
}
const Automation::CommandHandler* Automation::FindCommand(const std::string& name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : &it->second;
}
const Automation::QueryHandler* Automation::FindQuery(const std::string& what) {
    auto it = Queries().find(what);
    return it == Queries().end() ? nullptr : &it->second;
}
void Automation::ClearRegistrations() {
    Commands().clear();
    Queries().clear();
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
    RegisterQuery("scene", [](const std::string&, std::string&) -> EventValue {
        return SceneManager::activeSceneIndex();
    });
    RegisterQuery("time",
                  [](const std::string&, std::string&) -> EventValue { return Time::time(); });
    RegisterQuery("active", [](const std::string& path, std::string& error) -> EventValue {
        GameObject* o = Resolve(path, error);
        return o ? EventValue(o->activeInHierarchy()) : EventValue();
    });
    RegisterQuery("exists", [](const std::string& path, std::string&) -> EventValue {
        return !FindAll(path).empty();
    });
    RegisterQuery("prefs", [](const std::string& key, std::string&) -> EventValue {
        return PrefsValue(key);
    });
    RegisterQuery("dialogs", [](const std::string&, std::string&) -> EventValue {
        EventValue::List titles;
        for (const auto& d : DialogKit::open()) titles.emplace_back(d.title);
        return EventValue(titles);
    });

    RegisterCommand("net", [](const std::vector<std::string>& a) {
        Platform::SetInternetReachable(a[0] == "online");
        return CommandResult::Ok();
    });
    RegisterCommand("clock", [](const std::vector<std::string>& a) {
        if (!Platform::AdvanceDeviceClock(std::strtod(a[1].c_str(), nullptr)))
            return CommandResult::Fail("the device clock cannot go past the end of the year 9999");
        return CommandResult::Ok();
    });
    RegisterCommand("prefs", [](const std::vector<std::string>& a) {
        PreferenceStore* p = PreferenceStore::instance();
        if (!p) return CommandResult::Fail("the preferences store is not open");
        if (a[0] == "get") return CommandResult::Ok();  // the runner prints it
        const std::string& key = a[1];
        if (a[2] == "int")
            p->SetInt(key, static_cast<int32_t>(std::strtol(a[3].c_str(), nullptr, 10)));
        else if (a[2] == "float")
            p->SetFloat(key, std::strtof(a[3].c_str(), nullptr));
        else
            p->SetString(key, a[3]);
        p->Save();
        return CommandResult::Ok();
    });
    RegisterCommand("key", [](const std::vector<std::string>& a) {
        auto k = KeyFromName(a[0]);
        if (!k) return CommandResult::Fail("unknown key '" + a[0] + "'");
        Input::PressKey(*k);
        return CommandResult::Ok();
    });
    RegisterCommand("axis", [](const std::vector<std::string>& a) {
        // The axes a script sets, as a stick would: from one end of its travel to the other.
        if (a[0] != "Joystick Move X" && a[0] != "Joystick Move Y")
            return CommandResult::Fail("unknown axis '" + a[0] +
                                       "': scripts set \"Joystick Move X\" or \"Joystick Move Y\"");
        const float v = std::strtof(a[1].c_str(), nullptr);
        if (!(v >= -1 && v <= 1))
            return CommandResult::Fail("axis '" + a[0] + "' goes from -1 to 1, not " + a[1]);
        Input::SetAxis(a[0], v);
        return CommandResult::Ok();
    });
    RegisterCommand("dialog", [](const std::vector<std::string>& a) {
        if (DialogKit::open().empty()) return CommandResult::Fail("no dialog is open");
        if (a[0] == "dismiss") {
            DialogKit::Dismiss();
            return CommandResult::Ok();
        }
        if (!DialogKit::Answer(a[0]))
            return CommandResult::Fail("the topmost dialog '" + DialogKit::open().back().title +
                                       "' has no button '" + a[0] + "'");
        return CommandResult::Ok();
    });
}

}  // namespace engine
