#pragma once

#include <string>
#include <vector>

namespace engine {

// One command of an automation script.
struct AutomationLine {
    int number = 0;                 // 1-based line in the file
    std::string command;            // first word
    std::vector<std::string> args;  // the rest, unquoted
    std::vector<bool> quoted;       // per argument: it was written in double quotes
    std::string text;               // the line as written, for messages
};

// A comparison in `expect` and `until`.
struct AutomationCheck {
    std::string what;
    std::string arg;           // empty when the query takes none
    std::string op;            // == != < <= > >= contains
    std::string value;         // a JSON literal, or a bare word meaning a string
    bool valueQuoted = false;  // written in double quotes: a string, even "5" or "null"
    double within = 0;         // until only: game seconds allowed
};

// Splits and checks a whole script before anything runs: every command word known, every
// command with the arguments its grammar asks for (the script's own words here, every other
// command and query as its layer registered it with engine::Automation: register first).
// Returns false with `error` naming the line.
bool ParseAutomationScript(const std::string& text, std::vector<AutomationLine>& lines,
                           std::string& error);

// Splits the arguments of print / expect / until. False with `error` on a malformed check.
bool ParseAutomationCheck(const AutomationLine& line, AutomationCheck& check, std::string& error);

// Whether a query (a WHAT word) takes an argument; each query is registered with its own.
enum class QueryArg { None, Required, Optional };

}  // namespace engine
