/*
 * Tests the audio system without a sound device: plays are followed through the "sound" events
 * they emit, the voice count, and clip time kept by the game clock. The first group builds clips
 * in memory and runs frames of 1/60 s, so when a voice ends can be worked out by counting. The
 * second group writes sound files to a temporary directory and loads them through AudioClip, whose
 * asset directory is shared by the whole process and has to be put back afterwards. The last test
 * makes two engines in turn to show that loaded clips last as long as their engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// What the tests use is the length: 0.5 s at 8000 Hz is 4000 samples, which play for 30 frames.
// The sine merely fills them, with a peak of 8000 that fits 16 bits.
std::shared_ptr<AudioClip> Tone(const char* name, double seconds, int rate = 8000) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000 * std::sin(i * 0.3));
    return AudioClip::FromSamples(name, std::move(s), 1, rate);
}

// A headless engine (so the silent backend) that records the "sound" events and warnings.
class SilentAudioTest : public ::testing::Test {
  protected:
    SilentAudioTest() : engine_(EngineConfig{}) {
        Log::SetEchoToStderr(false);
        EventStream::SetObserver(
            [](const std::string& line, void* self) {
                // The observer gets the fixture as a bare pointer and sorts the lines into two
                // lists by their text; lines of other kinds are dropped.
                auto* t = static_cast<SilentAudioTest*>(self);
                if (line.find("\"ev\":\"sound\"") != std::string::npos) t->sounds.push_back(line);
                if (line.find("\"level\":\"warning\"") != std::string::npos)
                    t->warnings.push_back(line);
            },
            this);
    }
    // Unhooks the observer while the lists still exist. They are destroyed before engine_, so an
    // event from the engine's shutdown would otherwise write into them.
    ~SilentAudioTest() override { EventStream::SetObserver(nullptr, nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame();
    }
    // The clip may be null, which stands for a channel nobody has given a sound.
    AudioSource& Channel(const char* name, std::shared_ptr<AudioClip> clip, bool loop = false) {
        AudioSourceDef def;
        def.clip = std::move(clip);
        def.loop = loop;
        return CreateGameObject(name).AddComponent<AudioSource>(def);
    }

    Engine engine_;
    std::vector<std::string> sounds;
    std::vector<std::string> warnings;
};

TEST_F(SilentAudioTest, HeadlessRunsOnTheSilentBackendAndReportsEveryPlay) {
    EXPECT_FALSE(engine_.audio().hasDevice());
    AudioSource& button = Channel("ButtonChannel", Tone("button_click", 0.5));
    button.Play();
    // The event is there before any frame has run, so it is emitted by Play itself.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find(R"("ev":"sound","clip":"button_click","source":"ButtonChannel")"),
              std::string::npos)
        << sounds[0];
    // Playing for the clip's length on the game clock, then done.
    Frames(29);
    EXPECT_TRUE(button.isPlaying());
    EXPECT_NEAR(button.time(), 29.0 / 60, 1e-4);
    // The 30th frame brings the clock to 0.5 s, the clip's full length, and the voice ends in that
    // frame.
    Frames(1);
    EXPECT_FALSE(button.isPlaying());
    EXPECT_EQ(engine_.audio().PlayCountOf("button_click"), 1);
}

TEST_F(SilentAudioTest, PlayRestartsWhileOneShotsOverlap) {
    AudioSource& button = Channel("ButtonChannel", Tone("button_click", 0.5));
    button.Play();
    Frames(20);
    button.Play();  // two presses in quick succession: the click starts over
    EXPECT_EQ(button.time(), 0.0f);
    // One voice, not two: Play reuses the source's main voice, whereas PlayOneShot below adds a
    // voice per call.
    EXPECT_EQ(engine_.audio().voiceCount(), 1u);
    // 49 frames after the first press, well past its 30, so the button can be playing only because
    // the second press restarted it.
    Frames(29);
    EXPECT_TRUE(button.isPlaying());  // 0.5 s from the second press, not the first
    Frames(1);
    EXPECT_FALSE(button.isPlaying());

    // The source has no clip of its own; each one-shot brings the clip it plays.
    AudioSource& steps = Channel("footstepsFx", nullptr);
    auto step = Tone("footstep_wood_1", 0.25);
    steps.PlayOneShot(step);
    Frames(6);
    steps.PlayOneShot(step, 0.5f);
    EXPECT_EQ(engine_.audio().voiceCount(), 2u);
    // The step lasts 15 frames. The first has now had 16 and the second 10; six more frames take
    // the second to 16 as well.
    Frames(10);  // the first has ended, the second still sounds
    EXPECT_EQ(engine_.audio().voiceCount(), 1u);
    EXPECT_TRUE(steps.isPlaying());
    Frames(6);
    EXPECT_FALSE(steps.isPlaying());
    // Two presses and two steps: a restart is reported as a play of its own.
    EXPECT_EQ(sounds.size(), 4u);
}

TEST_F(SilentAudioTest, LoopsStopAndTheClockHoldsAtTimeScaleZero) {
    AudioSource& music = Channel("GameMusicChannel", Tone("menu_music", 0.5), true);
    music.Play();
    Frames(100);
    EXPECT_TRUE(music.isPlaying());
    // 100 frames are 1.667 s, three full turns of the 0.5 s loop and 0.167 s into the fourth. The
    // time of a looping clip wraps, unlike an animator's normalized time.
    EXPECT_NEAR(music.time(), 100.0 / 60 - 1.5, 1e-3);

    AudioSource& jingle = Channel("LevelFailChannel", Tone("level_failed", 0.5));
    jingle.Play();  // over the music, which goes on
    Frames(10);
    Time::SetTimeScale(0);
    // Five seconds of frames at scale 0 must not use up the jingle. It has had 10 frames before
    // and gets 20 after, together the 30 it needs to finish.
    Frames(300);
    EXPECT_TRUE(jingle.isPlaying());
    Time::SetTimeScale(1);
    Frames(20);
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_TRUE(music.isPlaying());

    music.Stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(SilentAudioTest, AnotherClipOrASwitchedOffSourceSilencesTheVoice) {
    AudioSource& music = Channel("GameMusicChannel", Tone("menu_music", 2), true);
    music.Play();
    Frames(5);
    music.clip = Tone("gameplay_music", 2);  // the music switches: the old loop must not linger
    // Assigning the clip does not act by itself; the old voice is dropped when the next frame
    // notices the change. Nothing starts in its place until Play is called.
    Frames(1);
    EXPECT_FALSE(music.isPlaying());
    music.Play();
    EXPECT_EQ(engine_.audio().voiceCount(), 1u);
    music.gameObject().SetActive(false);
    // Checked without running a frame: switching the object off silences it at once.
    EXPECT_FALSE(music.isPlaying());
    music.gameObject().SetActive(true);
    music.Play();
    Destroy(music.gameObject());
    // Destroying the object must free its voice too, or a looping clip would sound on with no
    // source left to stop it.
    Frames(2);
    EXPECT_EQ(engine_.audio().voiceCount(), 0u);
}

TEST_F(SilentAudioTest, UnsetClipsPlayNothingQuietly) {
    AudioSource& channel = Channel("ButtonChannel", nullptr);
    // A missing sound is ordinary here: it makes no voice, no event and no warning, in each of the
    // three ways of playing.
    channel.Play();
    channel.PlayOneShot(nullptr);
    AudioSource::PlayClipAtPoint(nullptr, Vec3(0));
    Frames(1);
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SilentAudioTest, ClipAtPointPlaysFromATemporaryObject) {
    AudioSource::PlayClipAtPoint(Tone("pickup", 0.25), Vec3(3, 0, 4), 0.8f);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find(R"("source":"One shot audio")"), std::string::npos);
    GameObject* holder = World::Current().Find("One shot audio");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().position(), Vec3(3, 0, 4));
    // Fully spatial, so the distance from the point to the listener counts.
    EXPECT_EQ(holder->GetComponent<AudioSource>()->spatialBlend, 1.0f);
    // The clip lasts 15 frames; by the 16th the temporary object is gone as well, and holder must
    // not be used any more.
    Frames(16);
    EXPECT_EQ(World::Current().Find("One shot audio"), nullptr);
    EXPECT_EQ(engine_.audio().voiceCount(), 0u);
}

TEST_F(SilentAudioTest, GainFollowsLinearRolloffAndSpatialBlend) {
    AudioSourceDef def;
    def.volume = 0.8f;
    def.spatialBlend = 1;
    def.minDistance = 1;
    def.maxDistance = 10;
    AudioSource& s = CreateGameObject("vocalFx").AddComponent<AudioSource>(def);
    struct Case {
        float distance, gain;
    };
    // Full volume up to minDistance, then a straight line down to zero at maxDistance. At 5.5 m,
    // (10 - 5.5) / (10 - 1) = 0.5, and half of the volume 0.8 is 0.4. At 7.75 m a quarter is left,
    // 0.2.
    for (Case c : {Case{0, 0.8f}, Case{1, 0.8f}, Case{5.5f, 0.4f}, Case{7.75f, 0.2f}, Case{10, 0},
                   Case{40, 0}})
        EXPECT_NEAR(s.GainAt(c.distance), c.gain, 1e-6f) << c.distance;
    s.spatialBlend = 0.5f;
    // The blend mixes the distance factor with 1: at 10 m the factor is 0, so half of the flat
    // level remains, 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(s.GainAt(10), 0.4f, 1e-6f);
    s.spatialBlend = 0;
    EXPECT_NEAR(s.GainAt(1000), 0.8f, 1e-6f);
    s.mute = true;
    EXPECT_EQ(s.GainAt(0), 0.0f);

    // The voice's gain is worked out from the listener's place every frame.
    s.mute = false;
    s.spatialBlend = 1;
    s.clip = Tone("ghost_alert_1", 5);
    s.Play();
    GameObject& ears = CreateGameObject("Main Camera");
    ears.AddComponent<AudioListener>();
    // The source stands at the origin, so the listener is 5.5 m away and the voice should get the
    // 0.4 worked out above. One frame has to run for the gain to be refreshed.
    ears.transform().SetPosition(Vec3(5.5f, 0, 0));
    Frames(1);
    EXPECT_NEAR(engine_.audio().VoiceGain(s.mainVoice), 0.4f, 1e-5f);
}

TEST_F(SilentAudioTest, MasterVolumeStartsFullAtEveryLaunchAndClamps) {
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    AudioListener::SetVolume(7);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    // Lowered again first, since the clamp has just left it at 1 and the reset below would not
    // show.
    AudioListener::SetVolume(0.3f);
    AudioSystem fresh(true);  // as a new launch makes
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

// --- files --------------------------------------------------------------------------------

class ClipFileTest : public SilentAudioTest {
  protected:
    // Gives each test a directory of its own, named after the test, and points the clip loader at
    // it. The old setting is saved before it is changed.
    ClipFileTest() : previousDir_(AudioClip::assetDirectory()) {
        dir_ = std::filesystem::temp_directory_path() /
               ("hh_clips_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "sounds");
        AudioClip::SetAssetDirectory(dir_.string());
    }
    ~ClipFileTest() override {
        AudioClip::SetAssetDirectory(previousDir_);
        std::filesystem::remove_all(dir_);
    }
    // Binary mode keeps the bytes as given on every platform. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before a test loads it.
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }

  public:
    // Builds a small WAV file around the samples. Public because the plain test at the end uses it
    // without being derived from this class.
    static std::string Wav(int format, int channels, int rate, int bits, const std::string& data) {
        // Copies the number's bytes as they lie in memory, which gives the little-endian order WAV
        // requires on a little-endian machine only.
        auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); };
        auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<char*>(&v), 2); };
        // The two derived fields are bytes per second and bytes per sample frame: 16-bit stereo at
        // 22050 Hz gives 88200 and 4.
        std::string fmt = u16(format) + u16(channels) + u32(rate) +
                          u32(rate * channels * bits / 8) + u16(channels * bits / 8) + u16(bits);
        // A chunk the loader has no use for stands between the format and the data. Its length is
        // odd, 3, so a padding byte follows that the length does not count; a reader that forgets
        // the padding misses the "data" header by one byte.
        std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "LIST" + u32(3) + "abc" +
                           std::string(1, '\0') + "data" + u32(data.size()) + data;
        return "RIFF" + u32(body.size()) + body;
    }

  protected:
    std::string previousDir_;
    std::filesystem::path dir_;
};

TEST_F(ClipFileTest, ReadsTheCommonWavEncodings) {
    const int16_t pcm16[] = {0, 1000, -1000, 32767};
    Write("sounds/stereo16.wav",
          Wav(1, 2, 22050, 16, std::string(reinterpret_cast<const char*>(pcm16), 8)));
    auto clip = AudioClip::Load("stereo16");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "stereo16");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // Samples are counted per channel: four values in stereo make two.
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_EQ(clip->data(), std::vector<int16_t>(pcm16, pcm16 + 4));
    // The short name and the path lead to the same file, and the same object comes back for both.
    EXPECT_EQ(AudioClip::Load("sounds/stereo16.wav"), clip);  // loaded once

    // 8-bit WAV is unsigned with silence at 128, so the bytes become (v - 128) * 256: 0, 32512 and
    // -32768. The length 3 is given because the last byte is a zero, which would end a C string.
    Write("sounds/u8.wav", Wav(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)));
    auto u8 = AudioClip::Load("u8");
    ASSERT_NE(u8, nullptr);
    EXPECT_EQ(u8->data(), (std::vector<int16_t>{0, 127 << 8, -32768}));

    // 0.5 * 32767 = 16383.5 rounds to 16384, and -1.5 is clamped to -1 before scaling, giving
    // -32767 instead of wrapping round.
    const float f32[] = {0.5f, -1.5f};
    Write("sounds/f32.wav",
          Wav(3, 1, 48000, 32, std::string(reinterpret_cast<const char*>(f32), 8)));
    auto fl = AudioClip::Load("f32");
    ASSERT_NE(fl, nullptr);
    EXPECT_EQ(fl->data(), (std::vector<int16_t>{16384, -32767}));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ClipFileTest, MissingOrNonAudioFilesWarnOnceAndPlayNothing) {
    Write("sounds/notes.wav", "these are not sounds\n");
    // A well-formed file holding one frame of six 16-bit channels, refused although nothing in it
    // is damaged.
    Write("sounds/surround.wav", Wav(1, 6, 8000, 16, std::string(12, '\0')));
    Write("sounds/fake.ogg", "OggS but nothing after");
    // Fifteen loads but five warnings: a failure is remembered, so a sound asked for again and
    // again does not flood the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(AudioClip::Load("door_creak"), nullptr);
        EXPECT_EQ(AudioClip::Load("notes"), nullptr);
        EXPECT_EQ(AudioClip::Load("surround"), nullptr);
        EXPECT_EQ(AudioClip::Load("sounds/fake.ogg"), nullptr);
        EXPECT_EQ(AudioClip::Load("../../etc/passwd"), nullptr);
    }
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_NE(warnings[0].find("door_creak"), std::string::npos);
    EXPECT_NE(warnings[1].find("notes.wav"), std::string::npos);
    EXPECT_NE(warnings[2].find("surround.wav"), std::string::npos);
    EXPECT_NE(warnings[3].find("fake.ogg"), std::string::npos);

    // Loading the bad file yet again gives null, and a source with it behaves just like one whose
    // clip was never set.
    AudioSource& channel = Channel("ButtonChannel", AudioClip::Load("notes"));
    channel.Play();
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_TRUE(sounds.empty());
}

// The clips an engine loaded go with it: the next engine (a relaunch in the same process) reads
// the files again.
TEST(ClipLoading, EachEngineReadsTheFilesAfresh) {
    Log::SetEchoToStderr(false);
    const support::TempDir dir;
    std::filesystem::create_directories(dir / "sounds");
    const std::string previous = AudioClip::assetDirectory();
    AudioClip::SetAssetDirectory(dir.path());
    // Writes a clip of a single sample, so its value tells which version of the file was read.
    auto write = [&](int16_t sample) {
        std::ofstream(dir / "sounds/tone.wav", std::ios::binary) << ClipFileTest::Wav(
            1, 1, 8000, 16, std::string(reinterpret_cast<const char*>(&sample), 2));
    };
    write(1000);
    {
        Engine engine(EngineConfig{});
        const auto first = AudioClip::Load("tone");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->data(), std::vector<int16_t>{1000});
        // The file changes while the first engine is alive, so the next load shows whether the
        // disk is read again.
        write(-2000);
        EXPECT_EQ(AudioClip::Load("tone"), first);  // within one engine: read once
    }
    {
        // The first engine has been destroyed at the end of its block and its clips with it, so
        // this load has to find the new sample.
        Engine engine(EngineConfig{});
        const auto second = AudioClip::Load("tone");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->data(), std::vector<int16_t>{-2000});
    }
    AudioClip::SetAssetDirectory(previous);
}

}  // namespace
}  // namespace engine
