#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventStream.h"
#include "engine/core/EventValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/video/VideoDecoder.h"
#include "support/ClipMaker.h"

namespace {

using engine::EventValue;
using engine::Time;
using engine::VideoPlayer;
using engine::VideoStatus;
using testclips::ClipDef;

// Events written while it lives.
class EventLog {
  public:
    EventLog() { engine::EventStream::SetObserver(&EventLog::Record, this); }
    ~EventLog() { engine::EventStream::SetObserver(nullptr, nullptr); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<EventValue> Named(const std::string& ev) const {
        std::vector<EventValue> out;
        for (const auto& e : events_) {
            if (Field(e, "ev").asString() == ev) out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& e : Named("log")) {
            if (Field(e, "level").asString() == "warning")
                out.push_back(Field(e, "msg").asString());
        }
        return out;
    }
    static EventValue Field(const EventValue& e, const std::string& key) {
        for (const auto& [k, v] : e.asObject()) {
            if (k == key) return v;
        }
        return {};
    }

  private:
    static void Record(const std::string& line, void* self) {
        EventValue v;
        ASSERT_TRUE(EventValue::FromJson(line, v)) << line;
        static_cast<EventLog*>(self)->events_.push_back(v);
    }
    std::vector<EventValue> events_;
};

// A headless engine whose video player reads clips from a folder of the test's own.
class VideoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.headless = true;
        engine_ = std::make_unique<engine::Engine>(config);
        VideoPlayer::SetFolder(dir_.path());
        engine_->RunFrame();
    }
    void TearDown() override {
        engine_.reset();
        engine::Log::SetEchoToStderr(true);
    }

    std::string MakeClip(const std::string& name, const ClipDef& clip) {
        EXPECT_EQ(testclips::MakeClip(dir_.file(name), clip), "");
        engine::VideoDecoder probe;
        EXPECT_TRUE(probe.Open(dir_.file(name)));
        return name;
    }
    int64_t DurationTicks(const std::string& name) {
        engine::VideoDecoder probe;
        EXPECT_TRUE(probe.Open(dir_.file(name)));
        return Time::TicksFor(probe.duration());
    }

    testclips::TempFolder dir_;
    std::unique_ptr<engine::Engine> engine_;
};

// The splash's way of playing: ask once per frame until the answer is no longer Playing.
// Returns the number of frames it took.
int PlayToTheEnd(engine::Engine& e, const std::string& name, VideoStatus& result, int limit) {
    int frames = 0;
    for (;;) {
        result = VideoPlayer::Play(name);
        if (result != VideoStatus::Playing || frames == limit) return frames;
        e.RunFrame();
        ++frames;
    }
}

TEST_F(VideoPlayerTest, HeadlessPlaysForItsDurationOnTheGameClock) {
    EventLog events;
    const std::string name = MakeClip("intro.mp4", ClipDef{98, 54, 24, 36, 2, 48000});
    const int64_t duration = DurationTicks(name);
    ASSERT_GT(duration, Time::TicksFor(1.4));

    const int64_t start = Time::ticks();
    VideoStatus result;
    const int frames = PlayToTheEnd(*engine_, name, result, 1000);
    EXPECT_EQ(result, VideoStatus::Played);
    // Played on the first request at or past the end, not a frame earlier or later.
    const int64_t frameTicks = Time::kHeadlessFrameTicks;
    EXPECT_EQ(frames, (duration + frameTicks - 1) / frameTicks);
    EXPECT_GE(Time::ticks() - start, duration);
    EXPECT_LT(Time::ticks() - start, duration + frameTicks);

    const auto started = events.Named("video");
    ASSERT_EQ(started.size(), 1u) << "one start, however often it is asked for";
    EXPECT_EQ(EventLog::Field(started[0], "file").asString(), name);
    EXPECT_NEAR(EventLog::Field(started[0], "t").asNumber(), static_cast<double>(start) / 6000,
                1e-4);
    EXPECT_TRUE(events.Warnings().empty());

    // Headless nothing is drawn; the result stays readable until the next request.
    engine::VideoFrameView view;
    EXPECT_FALSE(VideoPlayer::CurrentFrame(view));
    EXPECT_EQ(VideoPlayer::status(), VideoStatus::Played);
    EXPECT_FALSE(VideoPlayer::IsShowing());

    // Asking again after the result was given plays it afresh.
    EXPECT_EQ(VideoPlayer::Play(name), VideoStatus::Playing);
    EXPECT_EQ(events.Named("video").size(), 2u);
}

TEST_F(VideoPlayerTest, StandsStillWhileTheGameClockDoes) {
    const std::string name = MakeClip("intro.mp4", ClipDef{});
    const int64_t duration = DurationTicks(name);
    ASSERT_EQ(VideoPlayer::Play(name), VideoStatus::Playing);
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 600; ++i) engine_->RunFrame();  // ten seconds of real frames
    EXPECT_EQ(VideoPlayer::Play(name), VideoStatus::Playing);
    Time::SetTimeScale(1.0f);
    VideoStatus result;
    const int frames = PlayToTheEnd(*engine_, name, result, 1000);
    EXPECT_EQ(result, VideoStatus::Played);
    EXPECT_EQ(frames, (duration + Time::kHeadlessFrameTicks - 1) / Time::kHeadlessFrameTicks);
}

TEST_F(VideoPlayerTest, AnotherRequestReplacesThePlayingVideo) {
    EventLog events;
    const std::string a = MakeClip("a.mp4", ClipDef{});
    const std::string b = MakeClip("b.mp4", ClipDef{});
    EXPECT_EQ(VideoPlayer::Play(a), VideoStatus::Playing);
    engine_->RunFrame();
    EXPECT_EQ(VideoPlayer::Play(b), VideoStatus::Playing);
    EXPECT_EQ(VideoPlayer::currentFile(), b);
    const auto started = events.Named("video");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(EventLog::Field(started[1], "file").asString(), b);
    VideoPlayer::Stop();
    EXPECT_EQ(VideoPlayer::status(), VideoStatus::Idle);
    EXPECT_FALSE(VideoPlayer::IsShowing());
}

// Files that cannot be played, in both modes: one warning that names the file however often it
// is asked for again, nothing on screen. A file that is not there, or a name that is no file of
// the folder, is Failed at the first request, with no start event. Headless, a file that is
// there is judged in the frame after next (the first frame does not wait for the video
// libraries): until then it plays, and its start event has been written.
struct BadFile {
    const char* label;
    const char* name;
    bool decode;
    int judgedAfter = 0;  // frames before the request that reports it
};
void PrintTo(const BadFile& f, std::ostream* os) {
    *os << f.label;
}

class UnplayableVideo : public VideoPlayerTest, public ::testing::WithParamInterface<BadFile> {
  protected:
    void SetUp() override {
        VideoPlayerTest::SetUp();
        engine_->video().SetDecoding(GetParam().decode);
        testclips::WriteBytes(dir_.file("garbage.mp4"), std::string(8192, '\x47'));
        testclips::WriteBytes(dir_.file("empty.mp4"), "");
        testclips::WriteBytes(dir_.file("notes.mp4"), "this is not a video\n");
        ASSERT_EQ(testclips::MakeClip(dir_.file("whole.mp4"), ClipDef{}), "");
        std::ifstream in(dir_.file("whole.mp4"), std::ios::binary);
        std::string head(2048, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        testclips::WriteBytes(dir_.file("truncated.mp4"), head);
        // A real clip outside the folder must stay out of reach of a name.
        ASSERT_EQ(testclips::MakeClip(dir_.file("../hh_outside_clip.mp4"), ClipDef{}), "");
    }
    void TearDown() override {
        std::filesystem::remove(dir_.file("../hh_outside_clip.mp4"));
        VideoPlayerTest::TearDown();
    }
};

TEST_P(UnplayableVideo, IsReportedFailedWithOneWarning) {
    EventLog events;
    const std::string name = GetParam().name;
    VideoStatus result;
    const int frames = PlayToTheEnd(*engine_, name, result, 10);
    EXPECT_EQ(result, VideoStatus::Failed);
    EXPECT_EQ(frames, GetParam().judgedAfter);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(VideoPlayer::Play(name), VideoStatus::Failed);
        engine_->RunFrame();
    }
    const auto warnings = events.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
    EXPECT_EQ(events.Named("video").size(), GetParam().judgedAfter > 0 ? 1u : 0u);
    EXPECT_EQ(VideoPlayer::status(), VideoStatus::Failed);
    EXPECT_FALSE(VideoPlayer::IsShowing());
    engine::VideoFrameView view;
    EXPECT_FALSE(VideoPlayer::CurrentFrame(view));
}

INSTANTIATE_TEST_SUITE_P(Files, UnplayableVideo,
                         ::testing::Values(BadFile{"Missing", "missing.mp4", false},
                                           BadFile{"MissingDecoding", "missing.mp4", true},
                                           BadFile{"Garbage", "garbage.mp4", false, 2},
                                           BadFile{"GarbageDecoding", "garbage.mp4", true},
                                           BadFile{"Empty", "empty.mp4", false, 2},
                                           BadFile{"Text", "notes.mp4", true},
                                           BadFile{"Truncated", "truncated.mp4", false, 2},
                                           BadFile{"TruncatedDecoding", "truncated.mp4", true},
                                           BadFile{"PathOutside", "../hh_outside_clip.mp4", false},
                                           BadFile{"NoName", "", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// With decoding on (a window), the picture on screen is the one due on the game clock, and the
// clip's last picture is shown before it ends.
TEST_F(VideoPlayerTest, DecodedPicturesFollowTheGameClock) {
    engine_->video().SetDecoding(true);
    const ClipDef clip{98, 54, 24, 23, 2, 48000};
    const std::string name = MakeClip("clock.mp4", clip);
    const int64_t start = Time::ticks();
    ASSERT_EQ(VideoPlayer::Play(name), VideoStatus::Playing);

    std::vector<int> shown;
    uint64_t lastSerial = 0;
    int last = -1;
    while (VideoPlayer::Play(name) == VideoStatus::Playing) {
        engine_->RunFrame();
        engine::VideoFrameView view;
        if (!VideoPlayer::CurrentFrame(view)) {
            EXPECT_NE(VideoPlayer::status(), VideoStatus::Playing);
            break;
        }
        ASSERT_EQ(view.width, clip.width);
        ASSERT_EQ(view.height, clip.height);
        const int stamp = testclips::ReadStamp(view.pixels, view.width, view.height);
        const double elapsed = static_cast<double>(Time::ticks() - start) / 6000;
        const int due =
            std::min(clip.pictures - 1, static_cast<int>(std::floor(elapsed * clip.fps + 1e-9)));
        EXPECT_EQ(stamp, due) << "at " << elapsed << " s";
        // A new picture, and only a new picture, changes the serial.
        EXPECT_EQ(view.serial != lastSerial, stamp != last) << "at " << elapsed << " s";
        lastSerial = view.serial;
        if (stamp != last) shown.push_back(stamp);
        last = stamp;
    }
    EXPECT_EQ(VideoPlayer::status(), VideoStatus::Played);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), clip.pictures - 1);
    EXPECT_GE(shown.size(), static_cast<size_t>(clip.pictures) - 1);
}

// In a window the clip's sound plays, whole, from a source heard everywhere, and goes when the
// video does.
TEST_F(VideoPlayerTest, DecodedVideoPlaysItsSoundUntilItEnds) {
    EventLog events;
    engine_->video().SetDecoding(true);
    const std::string name = MakeClip("tone.mp4", ClipDef{98, 54, 24, 24, 2, 48000});
    ASSERT_EQ(VideoPlayer::Play(name), VideoStatus::Playing);
    engine::GameObject* holder = VideoPlayer::soundObject();
    ASSERT_NE(holder, nullptr);
    auto* source = holder->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->spatialBlend, 0.0f);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_NEAR(source->clip->length(), 1.0, 0.05);
    EXPECT_EQ(engine::AudioSystem::instance()->PlayCountOf("tone"), 1);
    const auto sounds = events.Named("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(EventLog::Field(sounds[0], "clip").asString(), "tone");

    VideoStatus result;
    PlayToTheEnd(*engine_, name, result, 1000);
    EXPECT_EQ(result, VideoStatus::Played);
    EXPECT_EQ(VideoPlayer::soundObject(), nullptr);
    engine_->RunFrame();
    EXPECT_EQ(engine_->world().Find("Video Sound", true), nullptr);
    EXPECT_EQ(engine::AudioSystem::instance()->PlayCountOf("tone"), 1) << "played once";

    // Stopping a video stops its sound at once.
    ASSERT_EQ(VideoPlayer::Play(name), VideoStatus::Playing);
    ASSERT_NE(VideoPlayer::soundObject(), nullptr);
    VideoPlayer::Stop();
    EXPECT_EQ(VideoPlayer::soundObject(), nullptr);
    engine_->RunFrame();
    EXPECT_EQ(engine_->world().Find("Video Sound", true), nullptr);
    EXPECT_EQ(engine::AudioSystem::instance()->voiceCount(), 0u);
}

TEST_F(VideoPlayerTest, SilentAndHeadlessVideosMakeNoSound) {
    const std::string tone = MakeClip("tone.mp4", ClipDef{98, 54, 24, 24, 2, 48000});
    const std::string silent = MakeClip("silent.mp4", ClipDef{});
    ASSERT_EQ(VideoPlayer::Play(tone), VideoStatus::Playing);  // headless: timing only
    EXPECT_EQ(VideoPlayer::soundObject(), nullptr);
    engine_->video().SetDecoding(true);
    ASSERT_EQ(VideoPlayer::Play(silent), VideoStatus::Playing);
    EXPECT_EQ(VideoPlayer::soundObject(), nullptr);
    EXPECT_EQ(engine::AudioSystem::instance()->playCount(), 0);
}

}  // namespace
