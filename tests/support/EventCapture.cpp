/*
 * Collects event lines by registering a static callback as the stream's observer, with the object
 * itself as the context pointer. Lines are kept as raw JSON text, and the log queries parse them
 * afresh on each call, so what they return depends on what has arrived since the last Clear.
 */
#include "support/EventCapture.h"

#include "engine/core/EventStream.h"
#include "engine/core/EventValue.h"
#include "engine/core/Log.h"

namespace support {

EventCapture::EventCapture() {
    engine::Log::SetEchoToStderr(false);
    engine::EventStream::SetObserver(&EventCapture::Capture, this);
}

EventCapture::~EventCapture() {
    engine::EventStream::SetObserver(nullptr, nullptr);
    engine::Log::SetEchoToStderr(true);
}

void EventCapture::Capture(const std::string& line, void* self) {
    static_cast<EventCapture*>(self)->lines_.push_back(line);
}

std::vector<std::string> EventCapture::LogMessages(const std::string& level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_) {
        engine::EventValue v;
        // Lines that do not parse, or parse to something other than an object, are passed over.
        if (!engine::EventValue::FromJson(line, v) || !v.isObject()) continue;
        std::string ev, lvl, msg;
        for (const auto& [k, f] : v.asObject()) {
            if (!f.isString()) continue;
            if (k == "ev") ev = f.asString();
            if (k == "level") lvl = f.asString();
            if (k == "msg") msg = f.asString();
        }
        if (ev == "log" && lvl == level) out.push_back(msg);
    }
    return out;
}

int EventCapture::CountLogs(const std::string& level,
                            std::initializer_list<std::string_view> parts) const {
    int n = 0;
    for (const auto& msg : LogMessages(level)) {
        bool all = true;
        // With no `parts` the flag stays true, so each message of the level counts.
        for (const auto& p : parts) all = all && msg.find(p) != std::string::npos;
        n += all ? 1 : 0;
    }
    return n;
}

}  // namespace support
