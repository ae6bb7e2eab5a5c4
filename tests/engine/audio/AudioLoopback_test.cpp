// The real mixer: OpenAL Soft's loopback device renders what the audio system plays, one game
// frame of samples after every frame, and the tests read gains off the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr int kFrameSamples = kRate / 60;  // 800 per game frame

// 480 Hz fits a game frame exactly (100 samples a period), so voices started whole frames
// apart are in phase and their amplitudes add.
std::shared_ptr<AudioClip> Sine(const char* name, double seconds, float amplitude,
                                bool rising = false) {
    std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double envelope = rising ? double(i) / s.size() : 1.0;
        s[i] = static_cast<int16_t>(
            std::lround(32767 * amplitude * envelope * std::sin(2 * M_PI * 480 * i / kRate)));
    }
    return AudioClip::FromSamples(name, std::move(s), 1, kRate);
}

class LoopbackTest : public ::testing::Test {
  protected:
    LoopbackTest() : engine_(EngineConfig{}) {
        Log::SetEchoToStderr(false);
        auto backend = OpenALBackend::OpenLoopback(kRate);
        mixer_ = backend.get();
        if (backend) engine_.audio().UseBackend(std::move(backend));
    }
    void SetUp() override { ASSERT_NE(mixer_, nullptr) << "OpenAL Soft has no loopback device"; }

    // Runs a game frame and renders its sound; returns the RMS of both channels together.
    float Frame() {
        engine_.RunFrame();
        mixer_->Render(buffer_, kFrameSamples);
        double sum = 0;
        for (float v : buffer_) sum += double(v) * v;
        return static_cast<float>(std::sqrt(sum / buffer_.size()));
    }
    float Frames(int n) {
        float last = 0;
        for (int i = 0; i < n; ++i) last = Frame();
        return last;
    }
    AudioSource& Source(const char* name, const AudioSourceDef& def = {}) {
        return CreateGameObject(name).AddComponent<AudioSource>(def);
    }

    Engine engine_;
    OpenALBackend* mixer_ = nullptr;
    std::vector<float> buffer_;
};

TEST_F(LoopbackTest, PlayingChannelRestartsFromTheBeginning) {
    ASSERT_TRUE(engine_.audio().hasDevice());
    AudioSourceDef def;
    def.clip = Sine("button_click", 1.0, 0.5f, /*rising=*/true);
    AudioSource& channel = Source("ButtonChannel", def);
    channel.Play();
    const float before = Frames(30);  // half way up the rising clip
    EXPECT_GT(before, 0.05f);
    channel.Play();
    const float after = Frame();
    // Started over: back at the quiet beginning. Had it overlapped, the old voice would still
    // sound at least as loud as before.
    EXPECT_LT(after, before * 0.15f) << before << " then " << after;
    const float later = Frames(29);
    EXPECT_NEAR(later / before, 1.0f, 0.06f);
}

TEST_F(LoopbackTest, OneShotsOverlapAndAdd) {
    auto step = Sine("footstep_wood_1", 0.5, 0.2f);
    AudioSource& feet = Source("footstepsFx");
    feet.PlayOneShot(step);
    const float one = Frames(5);
    EXPECT_GT(one, 0.01f);
    Frames(5);
    feet.PlayOneShot(step);
    const float two = Frames(5);
    EXPECT_NEAR(two / one, 2.0f, 0.08f) << one << " then " << two;
    const float oneAgain = Frames(20);  // the first has ended
    EXPECT_NEAR(oneAgain / one, 1.0f, 0.05f);
    EXPECT_LT(Frames(12), one * 0.01f);  // both over
}

TEST_F(LoopbackTest, LinearRolloffBetweenMinAndMaxDistance) {
    AudioSourceDef def;
    def.clip = Sine("ghost_alert_1", 30, 0.3f);
    def.loop = true;
    def.spatialBlend = 1;
    def.minDistance = 1;
    def.maxDistance = 11;
    def.dopplerLevel = 0;
    AudioSource& voice = Source("vocalFx", def);
    voice.transform().SetPosition(Vec3(0, 0, 0.5f));
    voice.Play();
    const float full = Frames(4);
    ASSERT_GT(full, 0.01f);
    struct Case {
        float distance, expected;
    };
    for (Case c : {Case{1, 1}, Case{3.5f, 0.75f}, Case{6, 0.5f}, Case{8.5f, 0.25f}, Case{11, 0},
                   Case{20, 0}}) {
        // Straight ahead at every distance, so only the roll-off changes the level.
        voice.transform().SetPosition(Vec3(0, 0, c.distance));
        Frame();  // the new gain reaches the mixer, which ramps to it
        EXPECT_NEAR(Frames(2) / full, c.expected, 0.03f) << "at " << c.distance << " m";
    }
}

TEST_F(LoopbackTest, MasterVolumeAndFlatSourcesIgnoreDistance) {
    AudioSourceDef def;
    def.clip = Sine("menu_music", 30, 0.3f);
    def.loop = true;  // spatial blend 0: music is not in the world
    AudioSource& music = Source("GameMusicChannel", def);
    music.transform().SetPosition(Vec3(400, 0, 0));
    music.Play();
    const float full = Frames(4);
    ASSERT_GT(full, 0.01f);
    AudioListener::SetVolume(0.5f);
    Frame();
    EXPECT_NEAR(Frames(2) / full, 0.5f, 0.03f);
    music.volume = 0.25f;  // the sound manager's 0.25 for gameplay music
    AudioListener::SetVolume(1);
    Frame();
    EXPECT_NEAR(Frames(2) / full, 0.25f, 0.03f);
    music.Stop();
    Frame();
    EXPECT_LT(Frames(2), full * 0.01f);
}

}  // namespace
}  // namespace engine
