#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/automation/AutomationScript.h"

namespace engine {

// Checks a command's words when the script is read, before its first frame: false with
// `error` saying what was wanted (the script then exits with 2, naming the line).
using CommandGrammar = std::function<bool(const AutomationLine& line, std::string& error)>;

// The word checks a command's grammar is made of. Each returns false with `error` set to a
// message that names what the word must be and what it was.
namespace grammar {

// Game seconds a wait may run: beyond this a script is waiting for something else (a signal)
// and means "for ever"; past it the frame count would not be exact.
constexpr double kMaxSeconds = 1e9;

// A finite decimal number ("inf", "nan" and hexadecimal forms, which strtod also reads, and
// values past a double's range are not numbers a script means); its value in `out`.
bool IsNumber(const std::string& word, double* out = nullptr);
// A whole number >= 0 (at most 12 digits).
bool IsCount(const std::string& word);
// A whole number that fits a 32-bit int, as the preferences store keeps it.
bool IsInt32(const std::string& word);
// Seconds from 0 to kMaxSeconds.
bool IsSeconds(const std::string& word);

// The line has from `min` to `max` words after the command.
bool Arity(const AutomationLine& line, size_t min, size_t max, std::string& error);
// `what` names the word in the message ("axis value", "touch X").
bool Number(const std::string& word, const std::string& what, std::string& error);
bool NumberIn(const std::string& word, double min, double max, const std::string& what,
              std::string& error);
bool Seconds(const std::string& word, std::string& error);
bool Whole(const std::string& word, long long min, long long max, const std::string& what,
           std::string& error);
// The word is one of `words`; `message` is the error otherwise ("'net' takes online or offline").
bool OneOf(const std::string& word, std::initializer_list<const char*> words,
           const std::string& message, std::string& error);

// A grammar that checks only how many words follow the command.
CommandGrammar Words(size_t count);
CommandGrammar Words(size_t min, size_t max);

}  // namespace grammar

}  // namespace engine
