// The ads, rating and sound scenario scripts (tests/scenarios/ads_*.script, rating_*.script,
// sounds_*.script) run as CTest
// scenarios for their exit code; here each runs once more and its event stream is held to the
// script's own event lines:
//   # event: {JSON}          at least one event has every field given
//   # event-count N: {JSON}  exactly N events do
//   # no-event: {JSON}       none does
// A string field whose key ends in "~" matches when the event's value contains it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/EventValue.h"
#include "support/Subprocess.h"
#include "support/TempDir.h"

namespace game::testing {
namespace {

using engine::EventValue;

// One parsed directive from a script. The count is read only for Exactly, and the pattern must be
// an object before Matches sees it. The line keeps the script's own text, so a failure shows which
// directive was not met.
struct Expectation {
    enum class Kind { AtLeastOne, Exactly, None } kind = Kind::AtLeastOne;
    int count = 0;
    EventValue pattern;
    std::string line;
};

// Null stands for both a missing key and a value that is no object, so Matches can probe a nested
// value without checking its type first.
const EventValue* FieldOf(const EventValue& e, const std::string& key) {
    if (!e.isObject()) return nullptr;
    for (const auto& [k, v] : e.asObject())
        if (k == key) return &v;
    return nullptr;
}

// The pattern is a subset test: fields of the event that the pattern does not name are ignored,
// and an empty pattern matches every event. For example {"name~": "Level"} matches {"name":
// "Level:3", "n": 1}.
bool Matches(const EventValue& event, const EventValue& pattern) {
    for (const auto& [key, want] : pattern.asObject()) {
        const bool contains = !key.empty() && key.back() == '~';
        const EventValue* got = FieldOf(event, contains ? key.substr(0, key.size() - 1) : key);
        if (!got) return false;
        if (contains) {
            // Both sides must be strings, so a "~" key never matches a number.
            if (!got->isString() || !want.isString() ||
                got->asString().find(want.asString()) == std::string::npos)
                return false;
        } else if (want.isObject()) {
            // Nested objects are compared by the same subset rule, so they may be partial and use
            // "~" too. Other values, arrays included, need full equality.
            if (!Matches(*got, want)) return false;
        } else if (!(*got == want)) {
            return false;
        }
    }
    return true;
}

// Gives the rest of the first line that starts with the key, or an empty string. The 4 counts the
// "# " and ": " around the key: for "args" the value starts at 4 + 4 = 8.
std::string Header(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# " + key + ": ", 0) == 0) return line.substr(key.size() + 4);
    return {};
}

// Splits on white space alone and knows no quotes, so an argument in a script's header cannot
// contain a space.
std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<std::filesystem::path> Scripts() {
    std::vector<std::filesystem::path> out;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(HH_SOURCE_DIR) + "/tests/scenarios"))
        if ((e.path().filename().string().rfind("ads_", 0) == 0 ||
             e.path().filename().string().rfind("rating_", 0) == 0 ||
             e.path().filename().string().rfind("sounds_", 0) == 0) &&
            e.path().extension() == ".script")
            out.push_back(e.path());
    // directory_iterator gives no fixed order, so sorting keeps the list of tests the same from
    // run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// One test per script, so that CTest runs them side by side.
class AdsScenarioEvents : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(AdsScenarioEvents, WritesTheEventsItNames) {
    const std::filesystem::path& script = GetParam();
    {
        std::ifstream in(script);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::vector<Expectation> expectations;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            Expectation x;
            x.line = line;
            std::string json;
            if (line.rfind("# event: ", 0) == 0) {
                json = line.substr(9);
            } else if (line.rfind("# no-event: ", 0) == 0) {
                x.kind = Expectation::Kind::None;
                json = line.substr(12);
            } else if (line.rfind("# event-count ", 0) == 0) {
                x.kind = Expectation::Kind::Exactly;
                const size_t colon = line.find(": ");
                // In "# event-count 2: {...}" the number starts at 14 and the colon is at 15, so
                // the count is "2" and the JSON starts at 17.
                x.count = std::stoi(line.substr(14, colon - 14));
                json = line.substr(colon + 2);
            } else {
                continue;
            }
            // A bad pattern stops the test before the game is started. The object check matters
            // because Matches calls asObject on the pattern unchecked.
            ASSERT_TRUE(EventValue::FromJson(json, x.pattern) && x.pattern.isObject()) << line;
            expectations.push_back(x);
        }
        // A fresh data directory and a fixed seed keep one run from depending on another. The
        // directory must live until the events have been read.
        support::TempDir data;
        std::vector<std::string> argv{HH_HOLLOWHOUSE_BIN, "--headless", "--seed", "1",
                                      "--data-dir",       data.path()};
        for (const auto& w : Words(Header(text, "args"))) argv.push_back(w);
        argv.insert(argv.end(), {"--script", script.string(), "--events", data / "events.jsonl"});
        const auto result = support::Subprocess::Run(argv);
        const std::string wantExit = Header(text, "exit");
        // A wrong exit code does not end the test, so the event checks below still report what
        // happened.
        EXPECT_EQ(result.exitCode, wantExit.empty() ? 0 : std::stoi(wantExit)) << result.err;

        std::vector<EventValue> events;
        std::ifstream ev(data / "events.jsonl");
        for (std::string line; std::getline(ev, line);) {
            EventValue v;
            // Lines that do not parse are dropped, and a missing file leaves the list empty:
            // "no-event" then passes while "event" fails.
            if (EventValue::FromJson(line, v)) events.push_back(v);
        }
        for (const auto& x : expectations) {
            // Each directive counts over the whole stream, so one event may serve several
            // directives and their order is not checked.
            const int n = static_cast<int>(
                std::count_if(events.begin(), events.end(),
                              [&](const EventValue& e) { return Matches(e, x.pattern); }));
            switch (x.kind) {
                case Expectation::Kind::AtLeastOne:
                    EXPECT_GE(n, 1) << x.line;
                    break;
                case Expectation::Kind::Exactly:
                    EXPECT_EQ(n, x.count) << x.line;
                    break;
                case Expectation::Kind::None:
                    EXPECT_EQ(n, 0) << x.line;
                    break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, AdsScenarioEvents, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so two scripts whose names differ only in
                             // punctuation would clash.
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace game::testing
