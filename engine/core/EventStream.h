#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/EventValue.h"

namespace engine {

// The automation event stream: one JSON object per line, each with "ev" first and the game
// time "t" and "frame" last. Off unless a script runs or --events names a file.
class EventStream {
  public:
    // `fields` are the event's own keys, in order.
    static void Emit(std::string_view ev, EventValue::Fields fields = {});
    static bool enabled();
    // Written lines reach the file at the end of every frame and at exit.
    static void Flush();

    // Output target; null turns the stream off. The stream does not own the file.
    static void SetOutput(std::FILE* out);
    // Every emitted line also goes to this observer (tests use it to read events back).
    using Observer = void (*)(const std::string& line, void* context);
    static void SetObserver(Observer observer, void* context);
};

}  // namespace engine
