#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// Captures the automation event stream, and with it the debug log, while it lives; echo of
// warnings and errors to standard error is off meanwhile (tests provoke them on purpose).
// One capture at a time; EngineFixture holds one.
class EventCapture {
  public:
    EventCapture();
    ~EventCapture();
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

    // Every event line (JSON) since the capture began or Clear.
    const std::vector<std::string>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // The "msg" of every log event of `level` ("info", "warning", "error"), in order.
    std::vector<std::string> LogMessages(const std::string& level) const;
    // How many log lines of `level` contain every one of `parts`.
    int CountLogs(const std::string& level,
                  std::initializer_list<std::string_view> parts = {}) const;

  private:
    static void Capture(const std::string& line, void* self);
    std::vector<std::string> lines_;
};

}  // namespace support
