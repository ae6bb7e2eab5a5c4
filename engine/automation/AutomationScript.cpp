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

#include "engine/automation/EventValue.h"

namespace engine {

namespace {

// A finite decimal number: "inf", "nan" and hexadecimal forms, which strtod also reads, and
// values past a double's range are not numbers a script means.
bool IsNumber(const std::string& s, double* out = nullptr) {
    if (s.empty() || s.size() > 64) return false;
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' &&
            c != 'e' && c != 'E')
            return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

double NumberOf(const std::string& s) {
    double v = 0;
    IsNumber(s, &v);
    return v;
}

const std::set<std::string> kOps{"==", "!=", "<", "<=", ">", ">=", "contains"};

// A whole number >= 0.
bool IsCount(const std::string& s) {
    if (s.empty() || s.size() > 12) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number that fits a 32-bit int, as the store keeps it.
bool IsInt32(const std::string& s) {
    const size_t digits = s.size() - (!s.empty() && s[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 10) return false;
    for (size_t i = s.size() - digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= INT32_MIN && v <= INT32_MAX;
}

// Game seconds a wait may run: beyond this a script is waiting for something else (a signal)
// and means "for ever"; past it the frame count would not be exact.
constexpr double kMaxSeconds = 1e9;
constexpr double kMaxClockAdvance = 100 * 366 * 86400.0;

bool IsSeconds(const std::string& s) {
    double v = 0;
    return IsNumber(s, &v) && v >= 0 && v <= kMaxSeconds;
}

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
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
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

const std::map<std::string, QueryArg>& Queries() {
    static const std::map<std::string, QueryArg> q{
        {"state", QueryArg::None},
        {"previous-state", QueryArg::None},
        {"scene", QueryArg::None},
        {"active", QueryArg::Required},
        {"exists", QueryArg::Required},
        {"text", QueryArg::Required},
        {"interactable", QueryArg::Required},
        {"value", QueryArg::Required},
        {"prefs", QueryArg::Required},
        {"coins", QueryArg::None},
        {"level", QueryArg::None},
        {"counter", QueryArg::None},
        {"player", QueryArg::Optional},
        {"dialogs", QueryArg::None},
        {"popups", QueryArg::None},
        {"time", QueryArg::None},
        // the settings screen's effects: quality level, master volume, music volume
        {"quality", QueryArg::None},
        {"volume", QueryArg::None},
        {"music-volume", QueryArg::None},
        // the player's options: difficulty name, the world's game speed, haptics on, the
        // renderer's post-processing, the running level's ghost girl (or one of her values)
        {"difficulty", QueryArg::None},
        {"game-speed", QueryArg::None},
        {"haptics", QueryArg::None},
        {"post-processing", QueryArg::None},
        {"ghost", QueryArg::Optional},
        // the texts' size (1, 1.25, 1.5), captions on; what presses each action (or one)
        {"text-size", QueryArg::None},
        {"captions", QueryArg::None},
        {"bindings", QueryArg::Optional},
        // the screen: an object's rectangle [x, y, w, h] in window pixels, pixels per dp
        {"rect", QueryArg::Required},
        {"dp", QueryArg::None},
        // the keyboard's and controller's focus: the focused control's name (an open list's
        // row, a native dialog's button label), or null
        {"focus", QueryArg::None},
        // the ad stand-ins: full-screen ads up now, banner strips shown
        {"ads-showing", QueryArg::None},
        {"banners", QueryArg::None},
    };
    return q;
}

bool CheckArity(const AutomationLine& l, size_t min, size_t max, std::string& error) {
    if (l.args.size() < min || l.args.size() > max) {
        error = "'" + l.command + "' takes " +
                (min == max ? std::to_string(min)
                            : std::to_string(min) + " to " + std::to_string(max)) +
                " argument" + (max == 1 ? "" : "s");
        return false;
    }
    return true;
}

bool NeedNumber(const std::string& s, const std::string& what, std::string& error) {
    if (IsNumber(s)) return true;
    error = what + " must be a number, not '" + s + "'";
    return false;
}

// A number from `min` to `max`.
bool NeedNumberIn(const std::string& s, double min, double max, const std::string& what,
                  std::string& error) {
    double v = 0;
    if (IsNumber(s, &v) && v >= min && v <= max) return true;
    char range[96];
    if (min == 0)
        std::snprintf(range, sizeof range, "a number >= 0 and at most %.10g", max);
    else
        std::snprintf(range, sizeof range, "a number from %.10g to %.10g", min, max);
    error = what + " must be " + range + ", not '" + s + "'";
    return false;
}

bool NeedSeconds(const std::string& s, std::string& error) {
    if (IsSeconds(s)) return true;
    error = "seconds must be a number >= 0 and at most 1e9, not '" + s + "'";
    return false;
}

// A whole number from `min` to `max`.
bool NeedWhole(const std::string& s, long long min, long long max, const std::string& what,
               std::string& error) {
    const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    bool digits = s.size() > start && s.size() - start <= 19;
    for (size_t i = start; digits && i < s.size(); ++i) digits = s[i] >= '0' && s[i] <= '9';
    if (digits) {
        errno = 0;
        const long long v = std::strtoll(s.c_str(), nullptr, 10);
        if (errno != ERANGE && v >= min && v <= max) return true;
    }
    error = what + " must be a whole number from " + std::to_string(min) + " to " +
            std::to_string(max) + ", not '" + s + "'";
    return false;
}

// What a recording (--record) writes: `step`, the feeds of `input` and `device`, and the
// `launch` lines at the top.
bool ValidateReplayLine(const AutomationLine& l, std::string& error) {
    const std::string& c = l.command;
    const auto& a = l.args;
    if (c == "step") {
        if (!CheckArity(l, 1, 2, error)) return false;
        return NeedWhole(a[0], 1, 600, "a frame's ticks", error) &&
               (a.size() < 2 || NeedWhole(a[1], 0, 999999999999, "a frame count", error));
    }
    if (c == "launch") {
        if (a.empty()) {
            error = "'launch' needs an option (seed N, app-id ID, store KEY TYPE VALUE, ...)";
            return false;
        }
        if (a[0] == "store") {
            if (!CheckArity(l, 4, 4, error)) return false;
            if (a[2] == "int") return NeedWhole(a[3], INT32_MIN, INT32_MAX, "an int value", error);
            if (a[2] == "float") {
                constexpr double kFloatMax = std::numeric_limits<float>::max();
                return NeedNumberIn(a[3], -kFloatMax, kFloatMax, "a float value", error);
            }
            if (a[2] == "string") return true;
            error = "a stored type must be int, float or string, not '" + a[2] + "'";
            return false;
        }
        if (a[0] == "device-clock")
            return CheckArity(l, 2, 2, error) &&
                   NeedWhole(a[1], 0, 3155378975999999999LL, "the device clock's ticks", error);
        return CheckArity(l, 1, 2, error);  // an option of the command line; main checks it
    }
    // input / device: one feeding call each.
    if (a.empty()) {
        error = "'" + c + "' takes key, axis, look, touch, pad, window, screen, app or quit";
        return false;
    }
    const std::string& what = a[0];
    auto words = [&](size_t n) { return CheckArity(l, n, n, error); };
    if (what == "key") {
        if (!words(3)) return false;
        if (a[2] == "press" || a[2] == "hold" || a[2] == "release") return true;
        error = "'" + c + " key NAME' ends with press, hold or release";
        return false;
    }
    if (what == "axis") return words(3) && NeedNumber(a[2], "axis value", error);
    if (what == "look")
        return words(3) && NeedNumber(a[1], "look x", error) && NeedNumber(a[2], "look y", error);
    if (what == "touch") {
        if (!words(5)) return false;
        if (a[1] != "down" && a[1] != "move" && a[1] != "up") {
            error = "'" + c + " touch' takes down, move or up";
            return false;
        }
        return NeedWhole(a[2], 0, 1000000, "a pointer ID", error) &&
               NeedNumber(a[3], "touch X", error) && NeedNumber(a[4], "touch Y", error);
    }
    if (what == "pad") {
        if (!words(4)) return false;
        if (a[1] == "axis") return NeedNumber(a[3], "axis value", error);
        if (a[1] == "button" && (a[3] == "down" || a[3] == "up")) return true;
        error = "'" + c + " pad' takes button NAME down|up or axis NAME V";
        return false;
    }
    if (what == "window" || what == "screen")
        return words(3) && NeedWhole(a[1], what == "window" ? 0 : 1, 16384, "a width", error) &&
               NeedWhole(a[2], what == "window" ? 0 : 1, 16384, "a height", error);
    if (what == "app") {
        if (!words(3)) return false;
        if ((a[1] == "background" || a[1] == "focus") && (a[2] == "on" || a[2] == "off"))
            return true;
        error = "'" + c + " app' takes background or focus, then on or off";
        return false;
    }
    if (what == "quit") return words(1);
    error = "unknown feed '" + what + "' for '" + c + "'";
    return false;
}

bool ValidateLine(const AutomationLine& l, std::string& error) {
    const std::string& c = l.command;
    const auto& a = l.args;
    if (c == "wait") return CheckArity(l, 1, 1, error) && NeedSeconds(a[0], error);
    if (c == "frames") {
        if (!CheckArity(l, 1, 1, error)) return false;
        if (IsCount(a[0])) return true;
        error = "frames must be a whole number >= 0, not '" + a[0] + "'";
        return false;
    }
    if (c == "until" || c == "expect" || c == "print") {
        AutomationCheck check;
        return ParseAutomationCheck(l, check, error);
    }
    if (c == "click") return CheckArity(l, 1, 1, error);
    if (c == "key") return CheckArity(l, 1, 1, error);
    if (c == "hold") return CheckArity(l, 2, 2, error) && NeedSeconds(a[1], error);
    if (c == "axis") return CheckArity(l, 2, 2, error) && NeedNumber(a[1], "axis value", error);
    if (c == "touch") {
        const bool up = !a.empty() && a[0] == "up";
        if (a.empty() || (a[0] != "down" && a[0] != "move" && !up)) {
            error = "'touch' takes down ID X Y, move ID X Y or up ID";
            return false;
        }
        if (!CheckArity(l, up ? 2 : 4, up ? 2 : 4, error)) return false;
        if (!IsCount(a[1]) || std::strtoll(a[1].c_str(), nullptr, 10) < 1 ||
            std::strtoll(a[1].c_str(), nullptr, 10) > 1000000) {
            error = "a touch ID must be a whole number from 1 to 1000000, not '" + a[1] + "'";
            return false;
        }
        return up || (NeedNumber(a[2], "touch X", error) && NeedNumber(a[3], "touch Y", error));
    }
    if (c == "pad") {
        if (!a.empty() && a[0] == "axis")
            return CheckArity(l, 3, 3, error) && NeedNumber(a[2], "axis value", error);
        if (!a.empty() && a[0] == "button") {
            if (!CheckArity(l, 2, 3, error)) return false;
            if (a.size() == 2 || a[2] == "down" || a[2] == "up") return true;
            error = "'pad button NAME' ends with down, up or nothing (a press)";
            return false;
        }
        error = "'pad' takes button NAME [down|up] or axis NAME V";
        return false;
    }
    if (c == "app") {
        if (!CheckArity(l, 1, 1, error)) return false;
        static const std::set<std::string> states{"background", "foreground", "focus", "unfocus"};
        if (states.contains(a[0])) return true;
        error = "'app' takes background, foreground, focus or unfocus";
        return false;
    }
    if (c == "slider") return CheckArity(l, 2, 2, error) && NeedNumber(a[1], "slider value", error);
    if (c == "toggle") return CheckArity(l, 1, 1, error);
    if (c == "dropdown") {
        if (!CheckArity(l, 2, 2, error)) return false;
        if (IsCount(a[1])) return true;
        error = "a dropdown index must be a whole number >= 0, not '" + a[1] + "'";
        return false;
    }
    if (c == "dialog") return CheckArity(l, 1, 1, error);
    if (c == "player") {
        if (a.empty()) {
            error = "'player' needs goto, walk, look, use, sprint or lean";
            return false;
        }
        const std::string& v = a[0];
        if (v == "goto" || v == "walk" || v == "look") return CheckArity(l, 2, 2, error);
        if (v == "use") return CheckArity(l, 1, 2, error);
        if (v == "sprint") {
            if (!CheckArity(l, 2, 2, error)) return false;
            if (a[1] == "on" || a[1] == "off") return true;
            error = "'player sprint' takes on or off";
            return false;
        }
        if (v == "lean")
            return CheckArity(l, 2, 2, error) && NeedNumberIn(a[1], -1, 1, "lean amount", error);
        error = "unknown player action '" + v + "'";
        return false;
    }
    if (c == "net") {
        if (!CheckArity(l, 1, 1, error)) return false;
        if (a[0] == "online" || a[0] == "offline") return true;
        error = "'net' takes online or offline";
        return false;
    }
    if (c == "clock") {
        if (!CheckArity(l, 2, 2, error)) return false;
        if (a[0] != "advance") {
            error = "'clock' takes advance S";
            return false;
        }
        // A century at a time at most; the device clock itself stops at the year 9999.
        return NeedNumberIn(a[1], 0, kMaxClockAdvance, "seconds", error);
    }
    if (c == "ads") {
        if (a.size() == 2 && a[0] == "outcome") {
            static const std::set<std::string> outcomes{"completed", "skipped", "failed", "closed"};
            if (outcomes.contains(a[1])) return true;
            error = "'ads outcome' takes completed, skipped, failed or closed";
            return false;
        }
        if (!CheckArity(l, 3, 3, error)) return false;
        static const std::set<std::string> networks{"admob", "qubix", "facebook", "adcolony",
                                                    "all"};
        static const std::set<std::string> kinds{"interstitial", "rewarded", "banner"};
        static const std::set<std::string> states{"ready", "empty", "auto"};
        if (!networks.contains(a[0]))
            error = "unknown ad network '" + a[0] + "'";
        else if (!kinds.contains(a[1]))
            error = "unknown ad kind '" + a[1] + "'";
        else if (!states.contains(a[2]))
            error = "unknown ad state '" + a[2] + "'";
        return error.empty();
    }
    if (c == "prefs") {
        if (a.empty()) {
            error = "'prefs' takes set KEY TYPE VALUE or get KEY";
            return false;
        }
        if (a[0] == "get") return CheckArity(l, 2, 2, error);
        if (a[0] == "set") {
            if (!CheckArity(l, 4, 4, error)) return false;
            if (a[2] == "int") {
                if (IsInt32(a[3])) return true;
                error =
                    "an int value must be a whole number from -2147483648 to 2147483647, not '" +
                    a[3] + "'";
                return false;
            }
            if (a[2] == "float") {
                // The store keeps 32-bit floats: a larger value would be stored as infinity.
                constexpr double kFloatMax = std::numeric_limits<float>::max();
                return NeedNumberIn(a[3], -kFloatMax, kFloatMax, "a float value", error);
            }
            if (a[2] == "string") return true;
            error = "prefs type must be int, float or string, not '" + a[2] + "'";
            return false;
        }
        error = "'prefs' takes set or get";
        return false;
    }
    if (c == "ghost") {  // a still figure of the ghost girl, for screenshots
        if (a.size() == 1 && a[0] == "hide") return true;
        if (a.empty() || a[0] != "show") {
            error = "'ghost' takes show M [STATE] or hide";
            return false;
        }
        return CheckArity(l, 2, 3, error) && NeedNumber(a[1], "distance", error);
    }
    if (c == "screenshot") return CheckArity(l, 1, 1, error);
    if (c == "restart" || c == "quit") return CheckArity(l, 0, 0, error);
    if (c == "step" || c == "input" || c == "device" || c == "launch")
        return ValidateReplayLine(l, error);
    error = "unknown command '" + c + "'";
    return false;
}

}  // namespace

bool LookupQueryGrammar(const std::string& what, QueryArg& arg) {
    auto it = Queries().find(what);
    if (it == Queries().end()) return false;
    arg = it->second;
    return true;
}

bool ParseAutomationCheck(const AutomationLine& l, AutomationCheck& check, std::string& error) {
    const auto& a = l.args;
    if (a.empty()) {
        error = "'" + l.command + "' needs WHAT";
        return false;
    }
    check = {};
    check.what = a[0];
    QueryArg argKind;
    if (!LookupQueryGrammar(check.what, argKind)) {
        error = "unknown WHAT '" + check.what + "'";
        return false;
    }
    size_t i = 1;
    // An argument stands between WHAT and the operator, unless the next word is an operator.
    const bool isPrint = l.command == "print";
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
    check.valueQuoted = i < l.quoted.size() && l.quoted[i];
    check.value = a[i++];
    if (l.command == "until") {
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
        l.quoted.assign(quoted.begin() + 1, quoted.end());
        l.text = raw;
        // A launch is made before the first frame: its lines come first.
        if (l.command == "launch" && !lines.empty() && lines.back().command != "launch")
            why = "'launch' lines come before every other command";
        else if (!ValidateLine(l, why) && why.empty())
            why = "malformed";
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
