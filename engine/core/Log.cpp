/*
 * Sends each message to the event stream and, for warnings and errors while echo is on, to
 * standard error. Info, Warning and Error funnel through Write, and WarningOnce filters by key
 * before joining them. A failed assertion bypasses this path: it prints directly and ends the
 * process.
 */
#include "engine/core/Log.h"

#include <cstdlib>

#include <cstdio>
#include <set>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/EventStream.h"

namespace engine {

namespace {
bool echo = true;
// The transparent comparator allows lookup by string_view without building a string.
std::set<std::string, std::less<>> onceKeys;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    EventStream::Emit("log", {{"level", LevelName(level)}, {"msg", std::string(message)}});
    if (echo && level != LogLevel::Info) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
}

void Log::Info(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

void Log::WarningOnce(std::string_view key, std::string_view message) {
    if (onceKeys.contains(key)) return;
    onceKeys.emplace(key);
    Warning(message);
}

void Log::SetEchoToStderr(bool e) {
    echo = e;
}
void Log::ResetOnceKeys() {
    onceKeys.clear();
}

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", condition, message, file, line);
    // abort need not flush open files, so buffered events are pushed out first.
    EventStream::Flush();
    std::abort();
}

}  // namespace engine
