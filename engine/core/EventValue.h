#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A JSON value for automation events and queries, small enough to keep the JSON library out
// of every header. Objects keep their keys in insertion order so output is stable.
class EventValue {
  public:
    using List = std::vector<EventValue>;
    using Fields = std::vector<std::pair<std::string, EventValue>>;

    EventValue() = default;  // null
    EventValue(std::nullptr_t) {}
    EventValue(bool b) : v_(b) {}
    EventValue(int i) : v_(static_cast<int64_t>(i)) {}
    EventValue(int64_t i) : v_(i) {}
    EventValue(uint32_t i) : v_(static_cast<int64_t>(i)) {}
    EventValue(float f) : v_(static_cast<double>(f)) {}
    EventValue(double d) : v_(d) {}
    EventValue(const char* s) : v_(std::string(s)) {}
    EventValue(std::string s) : v_(std::move(s)) {}
    EventValue(std::string_view s) : v_(std::string(s)) {}
    EventValue(List l) : v_(std::move(l)) {}
    EventValue(Fields f) : v_(std::move(f)) {}
    static EventValue Object(Fields f = {}) { return EventValue(std::move(f)); }
    static EventValue Array(List l = {}) { return EventValue(std::move(l)); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<int64_t>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isList() const { return std::holds_alternative<List>(v_); }
    bool isObject() const { return std::holds_alternative<Fields>(v_); }

    bool asBool() const { return std::get<bool>(v_); }
    int64_t asInt() const { return std::get<int64_t>(v_); }
    double asNumber() const {
        return isInt() ? static_cast<double>(asInt()) : std::get<double>(v_);
    }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const List& asList() const { return std::get<List>(v_); }
    const Fields& asObject() const { return std::get<Fields>(v_); }

    // Compact JSON text.
    std::string ToJson() const;
    // Parses JSON text; returns false (and leaves `out` null) on malformed input.
    static bool FromJson(const std::string& text, EventValue& out);
    // The same for a data file: on malformed input, the 1-based line of the fault and the
    // parser's reason.
    static bool FromJson(const std::string& text, EventValue& out, int& errorLine,
                         std::string& error);

    bool operator==(const EventValue& o) const;

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, List, Fields> v_;
};

}  // namespace engine
