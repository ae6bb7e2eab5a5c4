/*
 * Turns each event into one line of JSON and hands it to a file, an observer, or both. The two
 * targets are file-scope state set independently, and Emit does nothing while both are null.
 */
#include "engine/core/EventStream.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
std::FILE* output = nullptr;
EventStream::Observer observer = nullptr;
void* observerContext = nullptr;
}  // namespace

bool EventStream::enabled() {
    return output != nullptr || observer != nullptr;
}

void EventStream::SetOutput(std::FILE* out) {
    output = out;
}

void EventStream::SetObserver(Observer o, void* context) {
    observer = o;
    observerContext = context;
}

void EventStream::Emit(std::string_view ev, EventValue::Fields fields) {
    if (!enabled()) return;
    EventValue::Fields all;
    // Three extra places: "ev" in front, "t" and "frame" behind.
    all.reserve(fields.size() + 3);
    all.emplace_back("ev", std::string(ev));
    for (auto& f : fields) all.push_back(std::move(f));
    all.emplace_back("t", Time::time());
    all.emplace_back("frame", Time::frameCount());
    const std::string line = EventValue(std::move(all)).ToJson();
    if (output) {
        std::fputs(line.c_str(), output);
        std::fputc('\n', output);
    }
    // The observer gets the line without the newline that the file gets.
    if (observer) observer(line, observerContext);
}

void EventStream::Flush() {
    if (output) std::fflush(output);
}

}  // namespace engine
