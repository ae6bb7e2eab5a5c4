/*
 * Converts between EventValue and JSON text by way of the library's ordered_json, which keeps keys
 * in insertion order. ToJson builds a library tree recursively and dumps it; both FromJson
 * overloads parse into such a tree and copy it back. They differ in how they meet bad text: one
 * turns the parser's exceptions off, the other catches them to obtain a line and a reason.
 */
#include "engine/core/EventValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

Json ToNlohmann(const EventValue& v) {
    if (v.isNull()) return nullptr;
    if (v.isBool()) return v.asBool();
    if (v.isInt()) return v.asInt();
    if (v.isDouble()) {
        // Round to 1e-6 so float noise does not make two runs differ in their last digits.
        const double d = v.asNumber();
        // JSON has no NaN or infinity, so these are written as null.
        if (!std::isfinite(d)) return nullptr;
        const double r = std::round(d * 1e6) / 1e6;
        // A whole result is written as an integer: 2.0000001 rounds to 2.0 and prints as 2. The
        // bound keeps the cast within int64_t.
        if (r == std::floor(r) && std::abs(r) < 1e15) return static_cast<int64_t>(r);
        return r;
    }
    if (v.isString()) return v.asString();
    if (v.isList()) {
        Json a = Json::array();
        for (const auto& e : v.asList()) a.push_back(ToNlohmann(e));
        return a;
    }
    Json o = Json::object();
    // Assigning by key means a repeated key keeps its first position and its last value.
    for (const auto& [k, e] : v.asObject()) o[k] = ToNlohmann(e);
    return o;
}

EventValue FromNlohmann(const Json& j) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer() || j.is_number_unsigned()) return j.get<int64_t>();
    if (j.is_number_float()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array()) {
        EventValue::List l;
        for (const auto& e : j) l.push_back(FromNlohmann(e));
        return EventValue(std::move(l));
    }
    EventValue::Fields f;
    for (auto it = j.begin(); it != j.end(); ++it)
        f.emplace_back(it.key(), FromNlohmann(it.value()));
    return EventValue(std::move(f));
}

}  // namespace

std::string EventValue::ToJson() const {
    // Indent -1 keeps the text on one line. The replace handler substitutes invalid UTF-8 where
    // the default would throw.
    return ToNlohmann(*this).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool EventValue::FromJson(const std::string& text, EventValue& out) {
    out = EventValue();
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return false;
    out = FromNlohmann(j);
    return true;
}

bool EventValue::FromJson(const std::string& text, EventValue& out, int& errorLine,
                          std::string& error) {
    out = EventValue();
    errorLine = 0;
    try {
        out = FromNlohmann(Json::parse(text));
        return true;
    } catch (const Json::parse_error& e) {
        // The library counts bytes; a person reading the file counts lines.
        const size_t upTo = std::min(static_cast<size_t>(e.byte), text.size());
        errorLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + upTo, '\n'));
        // Keep the library's reason, without its own "[json.exception...] parse error at ..."
        const std::string what = e.what();
        // If no such separator is found, the whole text is kept.
        const size_t colon = what.find(": ", what.find("parse error"));
        error = colon == std::string::npos ? what : what.substr(colon + 2);
        return false;
    }
}

bool EventValue::operator==(const EventValue& o) const {
    // The integer 3 equals the double 3.0. Lists and objects compare their elements through this
    // operator, so the tolerance holds at every depth, while the order of object keys matters.
    if (isNumber() && o.isNumber()) return std::abs(asNumber() - o.asNumber()) < 1e-6;
    return v_ == o.v_;
}

}  // namespace engine
