#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/EventValue.h"

namespace engine {

class GameObject;

// What a command handler or query reports back to the script runner.
struct CommandResult {
    bool ok = true;
    std::string error;  // why the command could not act (the script exits with 2)
    static CommandResult Ok() { return {}; }
    static CommandResult Fail(std::string why) { return {false, std::move(why)}; }
};

// The automation registries. The engine and the game's layers register the commands and
// queries their subsystems can answer; the script runner dispatches to them. A command or
// query that no subsystem registered fails the script with exit code 2 and says what is
// missing.
class Automation {
public:
    // Arguments after the command word, already unquoted.
    using CommandHandler = std::function<CommandResult(const std::vector<std::string>& args)>;
    // `arg` is empty when the query takes none. Returns the value, or sets `error` (exit 2).
    using QueryHandler = std::function<EventValue(const std::string& arg, std::string& error)>;

    static void RegisterCommand(const std::string& name, CommandHandler handler);
    static void RegisterQuery(const std::string& what, QueryHandler handler);
    static const CommandHandler* FindCommand(const std::string& name);
    static const QueryHandler* FindQuery(const std::string& what);
    static void ClearRegistrations();

    // PATH: "A/B/C" is an object matching C with an ancestor matching B that has an ancestor
    // matching A (not necessarily direct parents); "C" alone is any object matching C. A
    // segment matches an object by its name or by the class name of one of the game's or the
    // kit's components on it (engine::Script and what derives from it; the engine's own parts,
    // Button, Text, Collider, never). Inactive objects are found; objects being destroyed are
    // not.
    static std::vector<GameObject*> FindAll(const std::string& path);
    // Exactly one match, or null with `error` saying none or how many.
    static GameObject* Resolve(const std::string& path, std::string& error);
    // Whether a Resolve since ClearNoMatch() found no object at all: `until` then waits for
    // the object to appear instead of failing.
    static bool sawNoMatch();
    static void ClearNoMatch();

    // Registers the commands and queries of the engine's own subsystems.
    static void RegisterEngineCommands();
};

}  // namespace engine
