#include "engine/automation/SessionRecorder.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/EventValue.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

// Exact for a 32-bit float: nine significant digits read back as the same float.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

const char* PhaseWord(TouchPhase p) {
    switch (p) {
        case TouchPhase::Down:
            return "down";
        case TouchPhase::Move:
            return "move";
        case TouchPhase::Up:
            return "up";
    }
    return "?";
}

constexpr int64_t kFramesPerFlush = 60;
constexpr size_t kRunLineWidth = 32;  // "step 600 999999999999" fits

class Recorder final : public InputObserver, public FrameObserver {
  public:
    enum class Phase { Between, Devices, Logic };

    std::FILE* file = nullptr;
    Engine* engine = nullptr;  // whose frames are written; outlives the recording
    bool failed = false;
    Phase phase = Phase::Between;
    bool framesSuspended = false;
    std::vector<std::string> pending;  // lines since the last frame was written
    int64_t runTicks = 0;              // frames of one length with nothing between them
    int64_t runCount = 0;
    int64_t frameTicks = 0;  // the frame in progress
    bool quitAtFrameBegin = false;
    int screenW = 0, screenH = 0;  // the screen as last written
    int windowW = -1, windowH = -1;

    bool unflushed = false;

    void Put(const std::string& line) {
        if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) == EOF) failed = true;
        unflushed = true;
    }
    long runPos = -1;  // where the run's line stands in the file, once written

    // Writes the run of frames. A run that is still going (`final` false) is written where it
    // stands and written over as it grows, padded to one width, so that a long quiet stretch
    // stays one line and the file is whole at every moment.
    void WriteRun(bool final) {
        if (runCount == 0) return;
        std::string line =
            runTicks == Time::kHeadlessFrameTicks
                ? "frames " + std::to_string(runCount)
                : "step " + std::to_string(runTicks) + " " + std::to_string(runCount);
        if (runPos >= 0 || !final) {
            if (runPos < 0)
                runPos = std::ftell(file);
            else if (std::fseek(file, runPos, SEEK_SET) != 0)
                failed = true;
            line.resize(kRunLineWidth, ' ');
        }
        Put(line);
        if (final) {
            runCount = 0;
            runPos = -1;
        }
    }
    void FlushRun() { WriteRun(true); }
    void FlushPending() {
        if (pending.empty()) return;
        FlushRun();
        for (const std::string& l : pending) Put(l);
        pending.clear();
    }
    // A feed made by a device or by automation; the frame's own feeds are left out.
    void Feed(const std::string& what) {
        if (phase == Phase::Logic) return;
        pending.push_back((phase == Phase::Devices ? "device " : "input ") + what);
    }

    void OnPressKey(Key k) override { Feed(std::string("key ") + KeyName(k) + " press"); }
    void OnSetKeyHeld(Key k, bool held) override {
        Feed(std::string("key ") + KeyName(k) + (held ? " hold" : " release"));
    }
    void OnSetAxis(std::string_view name, float v) override {
        Feed("axis " + EventValue(std::string(name)).ToJson() + " " + Number(v));
    }
    void OnAddLookDelta(float dx, float dy) override {
        Feed("look " + Number(dx) + " " + Number(dy));
    }
    void OnFeedTouch(TouchPhase p, int id, Vec2 at) override {
        Feed(std::string("touch ") + PhaseWord(p) + " " + std::to_string(id) + " " + Number(at.x) +
             " " + Number(at.y));
    }
    void OnFeedPadButton(PadButton b, bool down) override {
        Feed(std::string("pad button ") + PadButtonName(b) + (down ? " down" : " up"));
    }
    void OnFeedPadAxis(PadAxis a, float v) override {
        Feed(std::string("pad axis ") + PadAxisName(a) + " " + Number(v));
    }
    void OnSetWindowSize(int w, int h) override {
        // The window tells its size with every event; only a change is news.
        if (phase == Phase::Logic || (w == windowW && h == windowH)) return;
        windowW = w;
        windowH = h;
        Feed("window " + std::to_string(w) + " " + std::to_string(h));
    }

    // The frame loop's phases (Engine::RunFrame).
    void FrameBegins(int64_t ticks) override {
        phase = Phase::Devices;
        frameTicks = ticks;
        quitAtFrameBegin = Platform::quitRequested();
    }
    void DevicesRead() override {
        // What the window changed while it was read: the screen's size, a quit.
        if (UIScreen::width() != screenW || UIScreen::height() != screenH) {
            screenW = UIScreen::width();
            screenH = UIScreen::height();
            pending.push_back("device screen " + std::to_string(screenW) + " " +
                              std::to_string(screenH));
        }
        if (Platform::quitRequested() && !quitAtFrameBegin) pending.push_back("device quit");
        phase = Phase::Logic;
        if (framesSuspended) return;
        FlushPending();
        if (runCount > 0 && runTicks != frameTicks) FlushRun();
        runTicks = frameTicks;
        ++runCount;
    }
    void FrameEnds() override {
        phase = Phase::Between;
        // A session may end in a crash, which is what a recording is for: what happened is on
        // disk within a second of game time.
        if (runCount % kFramesPerFlush == 0) WriteRun(false);
        if (unflushed) {
            if (std::fflush(file) != 0) failed = true;
            unflushed = false;
        }
    }
};

std::unique_ptr<Recorder> rec;

}  // namespace

bool SessionRecorder::Open(Engine& engine, const std::string& file, std::string& error) {
    Close();
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        error = "cannot write the recording to '" + file + "'";
        return false;
    }
    rec = std::make_unique<Recorder>();
    rec->file = f;
    rec->engine = &engine;
    engine.SetFrameObserver(rec.get());
    rec->screenW = UIScreen::width();
    rec->screenH = UIScreen::height();
    Input::SetObserver(rec.get());
    AppLifecycle::SetObserver([](const char* what, bool on) {
        if (rec) rec->Feed(std::string("app ") + what + (on ? " on" : " off"));
    });
    return true;
}

bool SessionRecorder::active() {
    return rec != nullptr;
}

void SessionRecorder::WriteLine(const std::string& line) {
    if (!rec) return;
    rec->FlushPending();
    rec->FlushRun();
    rec->Put(line);
}

void SessionRecorder::Command(const AutomationLine& line) {
    if (rec) rec->pending.push_back(line.text);
}

void SessionRecorder::SuspendFrames(bool suspended) {
    if (rec) rec->framesSuspended = suspended;
}

bool SessionRecorder::Close() {
    if (!rec) return true;
    Input::SetObserver(nullptr);
    AppLifecycle::SetObserver({});
    rec->engine->SetFrameObserver(nullptr);
    rec->FlushRun();
    rec->FlushPending();
    bool ok = !rec->failed && std::fflush(rec->file) == 0;
    ok = std::fclose(rec->file) == 0 && ok;
    rec.reset();
    return ok;
}

}  // namespace engine
