/*
 * Checks the words of a script line against the forms a command accepts. The yes-or-no checks at
 * the top leave no message. The others write `error` only when they refuse, so a grammar can chain
 * them with && and the first refusal gives the message. Words turns a count check into a grammar
 * that can be registered with a command.
 */
#include "engine/automation/AutomationGrammar.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine::grammar {

// The character filter runs before strtod, so that spaces, "nan" and "0x10" never reach it. `out`
// is written only on success.
bool IsNumber(const std::string& s, double* out) {
    if (s.empty() || s.size() > 64) return false;
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '+' && c != '.' &&
            c != 'e' && c != 'E')
            return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Shapes such as "1e" or "1-2" pass the filter, but strtod stops early in them; "1e999" is
    // read whole and becomes infinity.
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    if (out) *out = v;
    return true;
}

bool IsCount(const std::string& s) {
    if (s.empty() || s.size() > 12) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsInt32(const std::string& s) {
    // Ten digits at most cannot overflow strtoll, which leaves the 32-bit range to test:
    // "2147483648" has ten digits and fails there.
    const size_t digits = s.size() - (!s.empty() && s[0] == '-' ? 1 : 0);
    if (digits == 0 || digits > 10) return false;
    for (size_t i = s.size() - digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= INT32_MIN && v <= INT32_MAX;
}

bool IsSeconds(const std::string& s) {
    double v = 0;
    return IsNumber(s, &v) && v >= 0 && v <= kMaxSeconds;
}

bool Arity(const AutomationLine& l, size_t min, size_t max, std::string& error) {
    if (l.args.size() < min || l.args.size() > max) {
        error = "'" + l.command + "' takes " +
                (min == max ? std::to_string(min)
                            : std::to_string(min) + " to " + std::to_string(max)) +
                " argument" + (max == 1 ? "" : "s");
        return false;
    }
    return true;
}

bool Number(const std::string& s, const std::string& what, std::string& error) {
    if (IsNumber(s)) return true;
    error = what + " must be a number, not '" + s + "'";
    return false;
}

bool NumberIn(const std::string& s, double min, double max, const std::string& what,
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

bool Seconds(const std::string& s, std::string& error) {
    if (IsSeconds(s)) return true;
    error = "seconds must be a number >= 0 and at most 1e9, not '" + s + "'";
    return false;
}

bool Whole(const std::string& s, long long min, long long max, const std::string& what,
           std::string& error) {
    const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    bool digits = s.size() > start && s.size() - start <= 19;
    for (size_t i = start; digits && i < s.size(); ++i) digits = s[i] >= '0' && s[i] <= '9';
    if (digits) {
        // Nineteen digits can still overflow: "9999999999999999999" comes back as the largest long
        // long, which a wide `max` would accept. Only errno shows it, and strtoll does not clear
        // an old value.
        errno = 0;
        const long long v = std::strtoll(s.c_str(), nullptr, 10);
        if (errno != ERANGE && v >= min && v <= max) return true;
    }
    error = what + " must be a whole number from " + std::to_string(min) + " to " +
            std::to_string(max) + ", not '" + s + "'";
    return false;
}

bool OneOf(const std::string& word, std::initializer_list<const char*> words,
           const std::string& message, std::string& error) {
    for (const char* w : words)
        if (word == w) return true;
    error = message;
    return false;
}

CommandGrammar Words(size_t count) {
    return Words(count, count);
}

CommandGrammar Words(size_t min, size_t max) {
    // The limits are captured by value, since the grammar is called after this function has
    // returned.
    return [min, max](const AutomationLine& l, std::string& error) {
        return Arity(l, min, max, error);
    };
}

}  // namespace engine::grammar
