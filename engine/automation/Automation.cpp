#include "engine/automation/Automation.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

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
std::vector<std::string> Automation::CommandNames() {
    std::vector<std::string> names;
    for (const auto& [name, def] : Commands()) names.push_back(name);
    return names;
}

std::vector<std::string> Automation::QueryNames() {
    std::vector<std::string> names;
    for (const auto& [name, def] : Queries()) names.push_back(name);
    return names;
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

}  // namespace engine
