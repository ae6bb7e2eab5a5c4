#include "engine/automation/AutomationRunner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/automation/Automation.h"
#include "engine/automation/SessionRecorder.h"
#include "engine/core/EventStream.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

// A check's VALUE: a JSON literal, or a bare word taken as a string; a quoted one ("5",
// "null") is the string it spells. Compared with a list or an object, which no string can
// equal, a quoted VALUE is read as the JSON it holds ("[\"Game Objective\"]").
EventValue ParseValue(const AutomationCheck& check, const EventValue& actual) {
    EventValue v;
    const bool asJson = !check.valueQuoted || actual.isList() || actual.isObject();
    if (asJson && EventValue::FromJson(check.value, v)) return v;
    return EventValue(check.value);
}

bool Compare(const EventValue& actual, const std::string& op, const EventValue& expected) {
    if (op == "==") return actual == expected;
    if (op == "!=") return !(actual == expected);
    if (op == "contains") {
        if (actual.isString() && expected.isString())
            return actual.asString().find(expected.asString()) != std::string::npos;
        if (actual.isList()) {
            for (const auto& e : actual.asList())
                if (e == expected) return true;
        }
        return false;
    }
    if (actual.isNumber() && expected.isNumber()) {
        const double a = actual.asNumber(), b = expected.asNumber();
        if (op == "<") return a < b;
        if (op == "<=") return a <= b + 1e-9;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b - 1e-9;
    }
    if (actual.isString() && expected.isString()) {
        const int c = actual.asString().compare(expected.asString());
        if (op == "<") return c < 0;
        if (op == "<=") return c <= 0;
        if (op == ">") return c > 0;
        if (op == ">=") return c >= 0;
    }
    return false;
}

std::string MissingSubsystem(const std::string& word) {
    return "'" + word + "': no subsystem of this program answers it";
}

bool Query(const AutomationCheck& check, EventValue& value, std::string& error) {
    const auto* q = Automation::FindQuery(check.what);
    if (!q) {
        error = MissingSubsystem(check.what);
        return false;
    }
    value = (*q)(check.arg, error);
    return error.empty();
}

void EmitPrint(const AutomationCheck& check, const EventValue& value) {
    EventValue::Fields f{{"what", check.what}};
    f.emplace_back("arg", check.arg.empty() ? EventValue() : EventValue(check.arg));
    f.emplace_back("value", value);
    EventStream::Emit("print", std::move(f));
}

// Commands a recording writes as they are: the script's checks and `quit`, and every
// registered command that acts by its own means. Those that run frames are written as frames,
// those that feed engine::Input or the lifecycle as their feeds, and a screenshot, which
// changes nothing, not at all.
bool WrittenAsIs(const std::string& c) {
    static const std::set<std::string> ownWords{"wait",   "frames", "step",   "until",
                                                "launch", "hold",   "restart"};
    if (ownWords.contains(c)) return false;
    const CommandDef* def = Automation::FindCommandDef(c);
    return !def || def->kind == CommandKind::Acts || def->kind == CommandKind::Tap;
}

long FramesFor(double seconds) {
    return std::max(0L,
                    static_cast<long>(std::llround(seconds * AutomationRunner::kFramesPerSecond)));
}

}  // namespace

AutomationRunner::Result AutomationRunner::Fail(int code, const AutomationLine& line,
                                                const std::string& why) {
    std::fprintf(stderr, "script line %d: %s\n    %s\n", line.number, why.c_str(),
                 line.text.c_str());
    EventStream::Flush();
    Result r;
    r.outcome = code == 1 ? Outcome::ExpectFailed : Outcome::Error;
    r.exitCode = code;
    return r;
}

bool AutomationRunner::Stopped() const {
    return Platform::quitRequested() || (interrupt_ && *interrupt_);
}

AutomationRunner::Result AutomationRunner::StoppedResult() const {
    Result r;
    r.outcome = interrupt_ && *interrupt_ ? Outcome::Interrupted : Outcome::Quit;
    return r;
}

AutomationRunner::Result AutomationRunner::Run(Engine& engine) {
    struct Hold {
        Key key;
        long framesLeft;
    };
    std::vector<Hold> holds;
    // Held keys are released after their time by a wrapper around RunFrames' frames.
    auto runFrames = [&](long frames) -> bool {
        for (long i = 0; i < frames; ++i) {
            if (Stopped()) return false;
            engine.RunFrame();
            for (auto& h : holds)
                if (--h.framesLeft == 0) Input::SetKeyHeld(h.key, false);
            std::erase_if(holds, [](const Hold& h) { return h.framesLeft <= 0; });
        }
        return !Stopped();
    };

    while (next_ < lines_.size()) {
        if (Stopped()) return StoppedResult();
        const AutomationLine& line = lines_[next_++];
        const std::string& c = line.command;
        const auto& a = line.args;
        // What a recording writes as it was written (the frames a command runs are written as
        // frames, and what goes through Input by the Input's own account).
        if (SessionRecorder::active() && WrittenAsIs(c)) SessionRecorder::Command(line);
        if (c == "wait" || c == "frames") {
            const long n = c == "wait" ? FramesFor(std::strtod(a[0].c_str(), nullptr))
                                       : std::strtol(a[0].c_str(), nullptr, 10);
            if (!runFrames(n)) return StoppedResult();
        } else if (c == "step") {
            // Frames of a recorded length (ticks of 1/6000 s), as a recording replays them.
            engine.SetFixedFrameTicks(std::strtoll(a[0].c_str(), nullptr, 10));
            const bool ran = runFrames(a.size() > 1 ? std::strtol(a[1].c_str(), nullptr, 10) : 1);
            engine.SetFixedFrameTicks(Time::kHeadlessFrameTicks);
            if (!ran) return StoppedResult();
        } else if (c == "launch") {
            // Made before the first frame, by the program that read the script.
        } else if (c == "print" || c == "expect" || c == "until") {
            AutomationCheck check;
            std::string error;
            if (!ParseAutomationCheck(line, check, error)) return Fail(2, line, error);
            if (c == "until") {
                const long limit = FramesFor(check.within);
                for (long waited = 0;; ++waited) {
                    EventValue v;
                    Automation::ClearNoMatch();
                    error.clear();
                    const bool answered = Query(check, v, error);
                    // A PATH that matches nothing yet: the object may still appear.
                    const bool notYet = !answered && Automation::sawNoMatch();
                    if (!answered && !notYet) return Fail(2, line, error);
                    if (answered && Compare(v, check.op, ParseValue(check, v))) break;
                    if (waited >= limit)
                        return Fail(
                            1, line,
                            "not true within " + a.back() + " s: " +
                                (notYet ? error
                                        : check.what + (check.arg.empty() ? "" : " " + check.arg) +
                                              " is " + v.ToJson()));
                    if (!runFrames(1)) return StoppedResult();
                }
                continue;
            }
            EventValue v;
            if (!Query(check, v, error)) return Fail(2, line, error);
            EmitPrint(check, v);
            if (c == "expect" && !Compare(v, check.op, ParseValue(check, v)))
                return Fail(1, line,
                            "expected " + check.what + (check.arg.empty() ? "" : " " + check.arg) +
                                " " + check.op + " " + check.value + ", got " + v.ToJson());
        } else if (c == "hold") {
            auto k = KeyFromName(a[0]);
            if (!k) return Fail(2, line, "unknown key '" + a[0] + "'");
            Input::SetKeyHeld(*k, true);
            holds.push_back({*k, std::max(1L, FramesFor(std::strtod(a[1].c_str(), nullptr)))});
        } else if (c == "restart") {
            if (SessionRecorder::active())
                return Fail(2, line,
                            "a recording covers one launch: a script that restarts cannot be "
                            "recorded (record each launch on its own)");
            Result r;
            r.outcome = Outcome::Restart;
            r.resumeLine = static_cast<int>(next_);
            return r;
        } else if (c == "quit") {
            Platform::Quit();
            return {Outcome::Quit, 0, 0};
        } else {
            const CommandDef* def = Automation::FindCommandDef(c);
            if (!def) return Fail(2, line, MissingSubsystem(c));
            const CommandHandler* handler = &def->handler;
            CommandResult r;
            if (def->kind == CommandKind::Tap && World::HasCurrent() &&
                World::Current().hasStartsDue()) {
                // A screen opened in the last frame wires its buttons in Start: a player's tap
                // on it lands in the next frame's input phase, after that Start. So does this
                // one, which costs the script that frame.
                r = CommandResult::Fail("the frame that was to deliver it did not run");
                engine.QueueInput([&] { r = (*handler)(a); });
                SessionRecorder::SuspendFrames(true);  // replayed, the command runs it again
                const bool ran = runFrames(1);
                SessionRecorder::SuspendFrames(false);
                if (!ran) return StoppedResult();
            } else {
                r = (*handler)(a);
            }
            if (!r.ok) return Fail(2, line, r.error);
        }
    }
    return {};
}

}  // namespace engine
