// A clip played at a world position: its settings reach the source, and the temporary object
// goes away once the clip has played at its pitch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "kit/KitFixture.h"
#include "kit/audio/ClipAtPoint.h"
#include "kit/audio/PlayerSounds.h"

namespace {

// Adds a clip of known length to the kit's engine, so that a test can work out when a holder
// should disappear.
class ClipAtPointTest : public kittest::KitFixture {
  protected:
    // One second of a quiet tone.
    std::shared_ptr<engine::AudioClip> Second(const char* name) {
        // 8000 mono samples at 8000 a second.
        return engine::AudioClip::FromSamples(name, std::vector<int16_t>(8000, 1000), 1, 8000);
    }
};

TEST_F(ClipAtPointTest, PlaysWithTheGivenSettingsWhereAsked) {
    const auto clip = Second("pickup_chime");
    kit::ClipAtPointDef def;
    def.volume = 0.75f;
    def.spatialBlend = 1;
    def.pitch = 1;
    def.minDistance = 1;
    def.maxDistance = 500;
    engine::GameObject* holder = kit::PlayClipAt(clip, {3, 1, -2}, def);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform().position(), engine::Vec3(3, 1, -2));
    // The settings can be read from the source as soon as the call returns, before any frame has
    // run. The play count is checked only after one.
    const auto* source = holder->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.75f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_FLOAT_EQ(source->pitch, 1);
    EXPECT_FLOAT_EQ(source->minDistance, 1);
    EXPECT_FLOAT_EQ(source->maxDistance, 500);
    RunFrames(1);
    EXPECT_EQ(engine::AudioSystem::instance()->PlayCountOf("pickup_chime"), 1);
}

TEST_F(ClipAtPointTest, TheHolderGoesWhenTheClipHasPlayedAtItsPitch) {
    struct Case {
        float pitch;
        double lastsSeconds;
    };
    // A holder lasts for the clip's length divided by its pitch: 1 s at pitch 2 gives 0.5 s, and
    // at 0.5 gives 2 s.
    for (const Case c : {Case{1, 1.0}, Case{2, 0.5}, Case{0.5f, 2.0}}) {
        kit::ClipAtPointDef def;
        def.pitch = c.pitch;
        // A Ref turns empty when its object is destroyed, whereas a plain pointer would dangle and
        // could not be tested.
        engine::Ref<engine::GameObject> holder = kit::PlayClipAt(Second("tone"), {}, def);
        // Looks 0.1 s either side of the expected end. At pitch 2 the holder must stand after 0.4
        // s and be gone after 0.6 s.
        RunSeconds(c.lastsSeconds - 0.1);
        EXPECT_TRUE(holder) << "pitch " << c.pitch;
        RunSeconds(0.2);
        EXPECT_FALSE(holder) << "pitch " << c.pitch;
    }
}

TEST_F(ClipAtPointTest, NoClipPlaysNothingAndMakesNothing) {
    const size_t before = engine::World::Current().objectCount();
    EXPECT_EQ(kit::PlayClipAt(nullptr, {}), nullptr);
    // An unchanged count shows that no silent holder was left behind in the world.
    EXPECT_EQ(engine::World::Current().objectCount(), before);
}

TEST_F(ClipAtPointTest, OutOfRangeSettingsAreKeptSensible) {
    kit::ClipAtPointDef def;
    def.volume = 3;
    // At pitch 0 the clip would never advance, and length divided by pitch would give the holder
    // no end, so the source must get a pitch above zero.
    def.pitch = 0;
    def.minDistance = 20;
    def.maxDistance = 5;
    engine::GameObject* holder = kit::PlayClipAt(Second("tone"), {}, def);
    const auto* source = holder->GetComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(source->volume, 1);
    EXPECT_GT(source->pitch, 0);
    // The distances go in reversed, 20 and 5. Only their order is checked, not which of the two
    // gives way.
    EXPECT_GE(source->maxDistance, source->minDistance);
}

TEST_F(ClipAtPointTest, ThePlayersOwnSoundsAreRealSound) {
    std::vector<std::shared_ptr<engine::AudioClip>> clips = kit::PlayerSounds::Footsteps();
    clips.push_back(kit::PlayerSounds::Death());
    // Four footsteps and the death sound.
    ASSERT_EQ(clips.size(), 5u);
    for (const auto& clip : clips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.1) << clip->name();
        int peak = 0;
        // The peak is the largest distance from zero on either side. As an int, even -32768 has a
        // positive counterpart.
        for (int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 10000) << clip->name() << " is all but silent";
    }
    EXPECT_NE(clips[0]->data(), clips[1]->data());   // the steps differ from each other
    EXPECT_EQ(clips[0]->name(), "footstep_wood_1");  // the build's own, generated with it
}

TEST_F(ClipAtPointTest, WithoutTheAssetFolderTheFootstepsAreMadeInCode) {
    const std::string assets = engine::AudioClip::assetDirectory();
    engine::AudioClip::SetAssetDirectory("/nonexistent");
    const auto clips = kit::PlayerSounds::Footsteps();
    // The directory is static, so it is put back before the first assertion; one that failed
    // earlier would leave the test and keep the wrong path for later ones.
    engine::AudioClip::SetAssetDirectory(assets);
    ASSERT_EQ(clips.size(), 4u);
    for (const auto& clip : clips) {
        ASSERT_NE(clip, nullptr);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The prefix tells clips made in code from those of the asset folder, such as
        // footstep_wood_1.
        EXPECT_EQ(clip->name().rfind("player_footstep_", 0), 0u) << clip->name();
    }
}

}  // namespace
