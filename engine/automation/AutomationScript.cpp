/*
 * Turns the text of a script into checked AutomationLine records, ready for the runner.
 * ParseAutomationScript cuts the text into lines, Tokenize cuts each into words, and ValidateLine
 * checks them by the script's own rules or by the grammar registered for the command. Commands and
 * queries must therefore be registered before the text is parsed. ParseAutomationCheck serves
 * twice: here to refuse a bad check early, and in the runner to get its parts when the line runs.
 * The first bad line ends the parse, with its number and text in the error.
 */
#include "engine/automation/AutomationScript.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "engine/automation/Automation.h"
#include "engine/automation/AutomationGrammar.h"
#include "engine/core/EventValue.h"

namespace engine {

namespace {

using grammar::Arity;
using grammar::IsSeconds;

double NumberOf(const std::string& s) {
    double v = 0;
    grammar::IsNumber(s, &v);
    return v;
}

// Also decides where an optional argument ends in ParseAutomationCheck. A new operator needs an
// entry here and a branch in the runner's Compare, which answers false for one it does not know.
const std::set<std::string> kOps{"==", "!=", "<", "<=", ">", ">=", "contains"};

// End of a JSON array or object that starts at `i` (the index after its closing bracket), or
// npos when it does not close on this line. Brackets inside strings do not count.
size_t JsonEnd(const std::string& line, size_t i) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // One depth serves both kinds of bracket, as only the extent of the value is wanted
            // here: [1, {"a": 2}] goes 1, 2, 1, 0 and ends at the last bracket.
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string::npos;
}

// Splits a line into words; a word in double quotes may hold spaces and JSON string escapes,
// and a JSON array or object ([...], {...}) is one word even with spaces inside.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
              std::string& error) {
    // `words` and `quoted` grow together, one entry each per word, so that an index means the same
    // word in both.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        // Tested only where a word starts, so the # in a#b belongs to the word.
        if (line[i] == '#') break;  // comment to the end of the line
        if (line[i] == '"') {
            size_t j = i + 1;
            bool escaped = false;
            for (; j < line.size(); ++j) {
                if (escaped) {
                    escaped = false;
                } else if (line[j] == '\\') {
                    escaped = true;
                } else if (line[j] == '"') {
                    break;
                }
            }
            if (j >= line.size()) {
                error = "unclosed quote";
                return false;
            }
            // The slice keeps its quotes and is read as a JSON string, which leaves the decoding
            // of escapes to the JSON parser.
            EventValue v;
            if (!EventValue::FromJson(line.substr(i, j - i + 1), v) || !v.isString()) {
                error = "bad escape in quoted argument";
                return false;
            }
            words.push_back(v.asString());
            quoted.push_back(true);
            i = j + 1;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                error = "a quoted argument must be followed by a space";
                return false;
            }
        } else if (line[i] == '[' || line[i] == '{') {
            const size_t j = JsonEnd(line, i);
            if (j == std::string::npos) {
                error = "unclosed " + std::string(line[i] == '[' ? "[" : "{");
                return false;
            }
            if (j < line.size() && line[j] != ' ' && line[j] != '\t') {
                error = "a JSON value must be followed by a space";
                return false;
            }
            words.push_back(line.substr(i, j - i));
            quoted.push_back(false);
            i = j;
        } else {
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            words.push_back(line.substr(i, j - i));
            quoted.push_back(false);
            i = j;
        }
    }
    return true;
}

// The lines a recording (--record) starts with and steps its frames by: `launch` and `step`.
bool ValidateReplayLine(const AutomationLine& l, std::string& error) {
    const auto& a = l.args;
    if (l.command == "step") {
        if (!Arity(l, 1, 2, error)) return false;
        // With ticks of 1/6000 s, 600 allows a frame of at most 0.1 s. The runner takes a missing
        // count as one frame.
        return grammar::Whole(a[0], 1, 600, "a frame's ticks", error) &&
               (a.size() < 2 || grammar::Whole(a[1], 0, 999999999999, "a frame count", error));
    }
    if (a.empty()) {
        error = "'launch' needs an option (seed N, app-id ID, store KEY TYPE VALUE, ...)";
        return false;
    }
    if (a[0] == "store") {
        if (!Arity(l, 4, 4, error)) return false;
        if (a[2] == "int") return grammar::Whole(a[3], INT32_MIN, INT32_MAX, "an int value", error);
        if (a[2] == "float") {
            // The word is read as a double, so this bound refuses values such as 1e39, which a
            // double holds and a float does not.
            constexpr double kFloatMax = std::numeric_limits<float>::max();
            return grammar::NumberIn(a[3], -kFloatMax, kFloatMax, "a float value", error);
        }
        if (a[2] == "string") return true;
        error = "a stored type must be int, float or string, not '" + a[2] + "'";
        return false;
    }
    if (a[0] == "device-clock")
        return Arity(l, 2, 2, error) &&
               grammar::Whole(a[1], 0, 3155378975999999999LL, "the device clock's ticks", error);
    return Arity(l, 1, 2, error);  // an option of the command line; main checks it
}

// The script's own words, which the runner carries out; every other command is checked by
// the grammar its layer registered with it.
bool ValidateLine(const AutomationLine& l, std::string& error) {
    const std::string& c = l.command;
    const auto& a = l.args;
    if (c == "wait") return Arity(l, 1, 1, error) && grammar::Seconds(a[0], error);
    if (c == "frames") {
        if (!Arity(l, 1, 1, error)) return false;
        if (grammar::IsCount(a[0])) return true;
        error = "frames must be a whole number >= 0, not '" + a[0] + "'";
        return false;
    }
    if (c == "until" || c == "expect" || c == "print") {
        AutomationCheck check;
        return ParseAutomationCheck(l, check, error);
    }
    if (c == "hold") return Arity(l, 2, 2, error) && grammar::Seconds(a[1], error);
    if (c == "restart" || c == "quit") return Arity(l, 0, 0, error);
    if (c == "step" || c == "launch") return ValidateReplayLine(l, error);
    // Comes after the script's own words, so a command registered under one of those names never
    // has its grammar called here.
    if (const CommandDef* def = Automation::FindCommandDef(c)) return def->grammar(l, error);
    error = "unknown command '" + c + "'";
    return false;
}

}  // namespace

bool ParseAutomationCheck(const AutomationLine& l, AutomationCheck& check, std::string& error) {
    const auto& a = l.args;
    if (a.empty()) {
        error = "'" + l.command + "' needs WHAT";
        return false;
    }
    check = {};
    check.what = a[0];
    QueryArg argKind;
    if (!Automation::FindQueryArg(check.what, argKind)) {
        error = "unknown WHAT '" + check.what + "'";
        return false;
    }
    size_t i = 1;
    // An argument stands between WHAT and the operator, unless the next word is an operator.
    const bool isPrint = l.command == "print";
    // For a WHAT with an optional argument, "expect WHAT == 5" takes none because == follows at
    // once, while "print WHAT ==" takes == as the argument, since a print has no operator. A
    // required argument is taken whatever it looks like.
    if (argKind == QueryArg::Required ||
        (argKind == QueryArg::Optional && i < a.size() && (isPrint || !kOps.contains(a[i])))) {
        if (i >= a.size()) {
            error = "'" + check.what + "' needs an argument";
            return false;
        }
        check.arg = a[i++];
    }
    if (isPrint) {
        if (i != a.size()) {
            error = "'print' takes WHAT and at most one argument";
            return false;
        }
        return true;
    }
    if (i + 2 > a.size()) {
        error = "'" + l.command + "' needs an operator and a value";
        return false;
    }
    check.op = a[i++];
    if (!kOps.contains(check.op)) {
        error = "unknown operator '" + check.op + "'";
        return false;
    }
    // Read before `i` moves on, while it still points at the value. The runner needs the flag to
    // tell the string "5" from the number 5.
    check.valueQuoted = i < l.quoted.size() && l.quoted[i];
    check.value = a[i++];
    if (l.command == "until") {
        // The count is tested first, which keeps both indexes in range. For "until coins >= 5
        // within 10", where coins takes no argument, `i` is 3 and there are 5 words.
        if (i + 2 != a.size() || a[i] != "within" || !IsSeconds(a[i + 1])) {
            error = "'until' ends with: within SECONDS (a number from 0 to 1e9)";
            return false;
        }
        check.within = NumberOf(a[i + 1]);
        return true;
    }
    if (i != a.size()) {
        error = "unexpected '" + a[i] + "' after the value";
        return false;
    }
    return true;
}

bool ParseAutomationScript(const std::string& text, std::vector<AutomationLine>& lines,
                           std::string& error) {
    lines.clear();
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines count too, so the number is the line's place in the text, not
        // its index in `lines`.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string why;
        if (!Tokenize(raw, words, quoted, why)) {
            error = "line " + std::to_string(number) + ": " + why + ": " + raw;
            return false;
        }
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        AutomationLine l;
        l.number = number;
        l.command = words[0];
        l.args.assign(words.begin() + 1, words.end());
        // The command's own entry is dropped here as it is from the words, which keeps quoted[i]
        // about args[i].
        l.quoted.assign(quoted.begin() + 1, quoted.end());
        l.text = raw;
        // A launch is made before the first frame: its lines come first.
        if (l.command == "launch" && !lines.empty() && lines.back().command != "launch")
            why = "'launch' lines come before every other command";
        else if (!ValidateLine(l, why) && why.empty())
            why = "malformed";
        // `why` decides, not the result of ValidateLine: a refusal without a message has become
        // "malformed", and a grammar that accepts must leave it empty. Looking at the last line
        // alone is enough for the launch rule, as each launch before it passed the same test.
        if (!why.empty()) {
            error = "line " + std::to_string(number) + ": " + why + ": " + raw;
            return false;
        }
        lines.push_back(std::move(l));
        if (end == text.size()) break;
    }
    return true;
}

}  // namespace engine
