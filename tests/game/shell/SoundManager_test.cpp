/*
 * Runs a SoundManager on the headless engine and checks which clip starts on which channel, at
 * what volume and for how long. The fixture hands the manager its clips and channels, and each
 * test then calls its play methods and steps frames. Results are read from two places: the live
 * state of the channels, and the sound events that ShellTest collects in the order they happen.
 * Sound moves on only as frames run, so a check on playing time needs frames before it.
 */
#include "game/shell/SoundManager.h"

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

// A sound manager as the main scene has it, on short generated tones: two-second clips for
// the click and jingles (long enough to still sound when checked), loops for the music.
class SoundManagerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::GameObject& object = engine::CreateGameObject("SoundManager");
        sound_ = &object.AddComponent<SoundManager>();
        sound_->ButtonSoundClip = Tone("button_click");
        sound_->LevelCompleteClip = Tone("level_complete");
        sound_->LevelFailClip = Tone("level_failed");
        sound_->MenuMusicClip = Tone("menu_music");
        sound_->GameplayMusicClip = Tone("gameplay_music");
        sound_->ButtonChannel = &Channel(object, "ButtonChannel", false);
        sound_->LevelCompleteChannel = &Channel(object, "LevelCompleteChannel", false);
        sound_->LevelFailChannel = &Channel(object, "LevelFailChannel", false);
        sound_->GameMusicChannel = &Channel(object, "GameMusicChannel", true);
        // The fields above are filled after AddComponent, so the manager can pass the clips on to
        // its one-shot channels only from here on. The tests start with that already done.
        Frames(1);
    }
    static std::shared_ptr<engine::AudioClip> Tone(const std::string& name) {
        // 16000 mono samples at 8000 a second last 2 s. The wave climbs from -8000 to 39 * 400 -
        // 8000 = 7600 and repeats every 40 samples, which is 200 Hz and well inside int16_t.
        std::vector<int16_t> samples(8000 * 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>((i % 40) * 400 - 8000);
        return engine::AudioClip::FromSamples(name, std::move(samples), 1, 8000);
    }
    // Each channel is a child object of the manager's, and its name is what the sound events
    // report as their source.
    static engine::AudioSource& Channel(engine::GameObject& parent, const char* name, bool loop) {
        engine::AudioSourceDef def;
        def.loop = loop;
        return engine::CreateGameObject(name, &parent.transform())
            .AddComponent<engine::AudioSource>(def);
    }
    // "clip@source" of every sound event so far.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        // One entry for each start of a clip, so a restart adds another. A loop coming round adds
        // none: the gameplay music runs for over 3 s on a 2 s clip and is listed once.
        for (const auto& e : EventsOf("sound"))
            out.push_back(Field(e, "clip").asString() + "@" + Field(e, "source").asString());
        return out;
    }
    engine::AudioSource& music() { return *sound_->GameMusicChannel; }
    SoundManager* sound_ = nullptr;
};

TEST_F(SoundManagerTest, RegistersTheFirstInstanceOnlyAndGivesTheOneShotChannelsTheirClips) {
    EXPECT_EQ(SoundManager::soundManager.get(), sound_);
    EXPECT_EQ(sound_->ButtonChannel->clip, sound_->ButtonSoundClip);
    EXPECT_EQ(sound_->LevelCompleteChannel->clip, sound_->LevelCompleteClip);
    EXPECT_EQ(sound_->LevelFailChannel->clip, sound_->LevelFailClip);
    // The music channel stays empty until a music call picks one of the two tracks for it.
    EXPECT_EQ(music().clip, nullptr);

    auto& second = engine::CreateGameObject("SoundManager2").AddComponent<SoundManager>();
    // Gives the second manager a frame in which it could take over the static pointer.
    Frames(1);
    EXPECT_EQ(SoundManager::soundManager.get(), sound_);
    EXPECT_FALSE(second.gameObject().isDestroyPending()) << "a second one stays, unregistered";
}

TEST_F(SoundManagerTest, ASecondClickRestartsTheClickFromItsBeginning) {
    sound_->PlayButtonSound();
    // Half a second into a 2 s clip, so the second click arrives while the first still sounds.
    Seconds(0.5);
    EXPECT_GT(sound_->ButtonChannel->time(), 0.4f);
    sound_->PlayButtonSound();
    Frames(1);
    // One frame after a restart the position is about 0.017 s; a click that had simply played on
    // would be past 0.5 s.
    EXPECT_LT(sound_->ButtonChannel->time(), 0.05f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"button_click@ButtonChannel",
                                                  "button_click@ButtonChannel"}));
}

TEST_F(SoundManagerTest, MusicFollowsTheScreenSwapsAtTheirOwnVolumes) {
    sound_->PlayMainMenuMusic(1.0f);
    EXPECT_EQ(music().clip, sound_->MenuMusicClip);
    EXPECT_FLOAT_EQ(music().volume, 1.0f);

    sound_->SetMusicVolume(0.5f);  // the settings' music slider
    sound_->PlayGameplayMusic(0.25f);
    EXPECT_EQ(music().clip, sound_->GameplayMusicClip);
    EXPECT_FLOAT_EQ(music().volume, 0.25f) << "each swap replaces the settings' volume";
    Seconds(3);
    EXPECT_TRUE(music().isPlaying()) << "the music loops past its clip's end";

    // A loss: the failed jingle over the gameplay music, which goes on at 0.25.
    sound_->PlayLevelFailMusic();
    Seconds(0.5);
    EXPECT_TRUE(sound_->LevelFailChannel->isPlaying());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume, 0.25f);

    // A win: the music stops and the jingle plays alone until the next swap.
    sound_->StopMusic();
    sound_->PlayLevelCompleteMusic();
    // Longer than the 2 s jingle, and looping music would still be heard by now, so the silence
    // comes from StopMusic.
    Seconds(3);
    EXPECT_FALSE(music().isPlaying());
    sound_->PlayMainMenuMusic(1.0f);
    Frames(1);
    EXPECT_TRUE(music().isPlaying());

    const auto played = Played();
    // Five starts in call order. Changing the volume and stopping the music leave no entry.
    const std::vector<std::string> expected = {
        "menu_music@GameMusicChannel", "gameplay_music@GameMusicChannel",
        "level_failed@LevelFailChannel", "level_complete@LevelCompleteChannel",
        "menu_music@GameMusicChannel"};
    EXPECT_EQ(played, expected);
}

TEST_F(SoundManagerTest, UnsetClipsAndChannelsPlayNothing) {
    // One call lacks its clip but has its channel, the other lacks its channel but has its clip.
    // Either gap alone must make the call do nothing.
    sound_->MenuMusicClip = nullptr;
    sound_->PlayMainMenuMusic(1.0f);
    sound_->LevelFailChannel = nullptr;
    sound_->PlayLevelFailMusic();
    Frames(2);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(music().isPlaying());
}

}  // namespace
}  // namespace game::testing
