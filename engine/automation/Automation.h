#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/AutomationGrammar.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/EventValue.h"

namespace engine {

class GameObject;

// What a command handler or query reports back to the script runner.
struct CommandResult {
    bool ok = true;
    std::string error;  // why the command could not act (the script exits with 2)
    static CommandResult Ok() { return {}; }
    static CommandResult Fail(std::string why) { return {false, std::move(why)}; }
};

// How a command stands to a recording (--record) and to the frame.
enum class CommandKind {
    Acts,   // acts by its own means: a recording writes the line as it is
    Tap,    // touches a control on the screen as a finger would: written as it is, and
            // delivered in the next frame's input phase when a screen opened in the last one
    Feeds,  // feeds engine::Input or the application's lifecycle: a recording writes the feeds
    Looks,  // changes nothing (a screenshot): a recording leaves it out
};

// Arguments after the command word, already unquoted; the grammar has checked them.
using CommandHandler = std::function<CommandResult(const std::vector<std::string>& args)>;

// One automation command: its word, the grammar of the words after it and what it does.
struct CommandDef {
    std::string name;        // the command word
    CommandGrammar grammar;  // checks the line when the script is read, before the run starts
    CommandHandler handler;  // acts when the line runs
    CommandKind kind = CommandKind::Acts;
};

// The automation registries. Each layer registers the commands and queries of its own
// subsystems, each with its grammar, before a script is read (the program's main does this
// first; a test before it parses). The script's own words (wait, frames, until, expect,
// print, hold, restart, quit, step, launch) belong to the runner. A word nobody registered is
// an unknown command or WHAT when the script is read (exit 2). Registering a name again
// replaces it. To add a command:
//
//   engine::Automation::RegisterCommand({
//       .name = "net",
//       .grammar = [](const engine::AutomationLine& l, std::string& error) {
//           return engine::grammar::Arity(l, 1, 1, error) &&
//                  engine::grammar::OneOf(l.args[0], {"online", "offline"},
//                                         "'net' takes online or offline", error);
//       },
//       .handler = [](const std::vector<std::string>& a) { ...; return CommandResult::Ok(); },
//   });
//   engine::Automation::RegisterQuery("coins", QueryArg::None, [](const std::string& arg,
//                                     std::string& error) -> EventValue { ... });
class Automation {
  public:
    using CommandHandler = engine::CommandHandler;
    // `arg` is empty when the query takes none. Returns the value, or sets `error` (exit 2).
    using QueryHandler = std::function<EventValue(const std::string& arg, std::string& error)>;

    static void RegisterCommand(CommandDef command);
    // `arg`: whether WHAT takes an argument (a PATH, a key, a field).
    static void RegisterQuery(const std::string& what, QueryArg arg, QueryHandler handler);
    static const CommandDef* FindCommandDef(const std::string& name);
    static const CommandHandler* FindCommand(const std::string& name);
    static const QueryHandler* FindQuery(const std::string& what);
    // Whether WHAT is registered, and whether it takes an argument.
    static bool FindQueryArg(const std::string& what, QueryArg& arg);
    // Every registered command word and WHAT, in alphabetical order (docs/automation.md is
    // checked against them).
    static std::vector<std::string> CommandNames();
    static std::vector<std::string> QueryNames();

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
