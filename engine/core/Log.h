#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The debug log. Every line also goes to the automation event stream as a "log" event;
// warnings and errors are echoed on standard error so that a person running the game sees them.
class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Logs a warning the first time `key` is seen in this run, nothing after: for a missing
    // optional asset that would otherwise warn every frame.
    static void WarningOnce(std::string_view key, std::string_view message);

    // Off by default in tests that expect warnings; on in the game.
    static void SetEchoToStderr(bool echo);
    static void ResetOnceKeys();
};

}  // namespace engine
