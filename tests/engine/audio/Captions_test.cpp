// Captions: which sounds are captioned, from which side, for how long, and the stored setting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Captions.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Plays tiny clips through real audio sources in a test engine and checks what Captions makes of
// them. A clip's name is matched against registered prefixes, the source's place relative to the
// listener gives the side, and the outcome is read twice: from the lines now showing and from the
// event log. Descriptions and the on/off setting are reached through static calls, so each fixture
// test starts by registering its descriptions anew. The direction rule is also tested alone, as
// plain arithmetic without an engine.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::FromSamples(name, std::vector<int16_t>(800, 1000), 1, 8000);  // 0.1 s
}

// The larger part of the offset, along or across the facing, decides the side: (3, 3.2) is ahead,
// since 3.2 beats 3, while (4, 1) is right. Facing +X, an offset of (0, 5) is left. A zero offset
// or zero facing has no direction and must still answer "ahead".
TEST(CaptionDirection, IsTheSideOfTheListenerTheSoundComesFrom) {
    struct Case {
        float x, z, fx, fz;
        const char* side;
    };
    // The world is left-handed: facing +Z, +X is on the right.
    const Case cases[] = {
        {0, 5, 0, 1, "ahead"}, {0, -5, 0, 1, "behind"},  {5, 0, 0, 1, "right"},
        {-5, 0, 0, 1, "left"}, {3, 3.2f, 0, 1, "ahead"}, {3, -3.2f, 0, 1, "behind"},
        {4, 1, 0, 1, "right"}, {0, 5, 1, 0, "left"},     {0, 5, -1, 0, "right"},
        {5, 0, 0, -1, "left"}, {0, 0, 0, 1, "ahead"},    {0, 5, 0, 0, "ahead"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Captions::DirectionOf(c.x, c.z, c.fx, c.fz), c.side)
            << "offset (" << c.x << ", " << c.z << ") facing (" << c.fx << ", " << c.fz << ")";
}

class CaptionsTest : public support::EngineFixture {
  protected:
    void SetUp() override {
        support::EngineFixture::SetUp();
        // Cleared here and again in TearDown, because descriptions outlive a single test and would
        // otherwise leak into the next one.
        Captions::ClearDescriptions();
        Captions::Describe("step_", "footsteps", 8);
        Captions::Describe("scream", "a scream");
        GameObject& ear = CreateGameObject("Ear");
        ear.AddComponent<AudioListener>();  // at the origin, facing +Z
    }
    void TearDown() override {
        Captions::ClearDescriptions();
        support::EngineFixture::TearDown();
    }
    // The reach of 30 is what the distance tests are built around: 20 is heard, 40 is not. The
    // reference lets a test move or mute the source later.
    AudioSource& Source(const char* name, const Vec3& at, float spatialBlend = 1) {
        GameObject& o = CreateGameObject(name);
        o.transform().SetPosition(at);
        AudioSourceDef def;
        def.spatialBlend = spatialBlend;
        def.maxDistance = 30;
        return o.AddComponent<AudioSource>(def);
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const auto& l : Captions::Current()) texts.push_back(l.text);
        return texts;
    }
    // Counts announcements since the test began, not lines on show, so a silent refresh can be
    // told from a new caption.
    int CaptionEvents() {
        int n = 0;
        for (const auto& e : events())
            if (e.find("\"ev\":\"caption\"") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(CaptionsTest, ADescribedSoundShowsWithItsSideAndGoesAfterAWhile) {
    Source("Her", {-4, 0, 0}).PlayOneShot(Clip("step_2"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[footsteps, left]"}));
    EXPECT_EQ(CaptionEvents(), 1);
    EXPECT_TRUE(std::any_of(events().begin(), events().end(), [](const std::string& e) {
        return e.find(
                   R"("ev":"caption","text":"[footsteps, left]","clip":"step_2","source":"Her")") !=
               std::string::npos;
    }));
    Source("Other", {0, 0, 1}).PlayOneShot(Clip("creak"));  // not described: nothing
    EXPECT_EQ(Shown().size(), 1u);
    RunSeconds(Captions::kShowSeconds + 0.1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(CaptionsTest, RepeatsRefreshTheLineAndOnlyANewSideIsNews) {
    AudioSource& her = Source("Her", {-4, 0, 0});
    her.PlayOneShot(Clip("step_1"));
    // The two waits put 4 s after the first clip but only 2 s after the second, so the line
    // survives only if the repeat restarted its time.
    RunSeconds(2);
    her.PlayOneShot(Clip("step_3"));  // the same words from the same side
    EXPECT_EQ(CaptionEvents(), 1);
    RunSeconds(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[footsteps, left]"})) << "refreshed, still there";
    her.transform().SetPosition({0, 0, -4});
    her.PlayOneShot(Clip("step_1"));
    // The left line was still showing a moment ago, so its absence means the new side replaced it.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[footsteps, behind]"}));
    EXPECT_EQ(CaptionEvents(), 2);
    // A sound heard alike everywhere has no side.
    Source("Sting", {50, 0, 0}, 0).PlayOneShot(Clip("scream_1"));
    // At 50 this source is beyond its reach of 30, yet with a spatial blend of 0 distance does not
    // count.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[footsteps, behind]", "[a scream]"}));
}

TEST_F(CaptionsTest, FarOrFaintSoundsAreNotCaptioned) {
    // At 12 the source itself still carries, so only the description's own limit can drop this
    // one.
    Source("Far", {0, 0, 12}).PlayOneShot(Clip("step_1"));        // beyond the 8 m of footsteps
    Source("Unheard", {0, 0, 40}).PlayOneShot(Clip("scream_1"));  // past the source's reach
    AudioSource& muted = Source("Muted", {1, 0, 0});
    // Set before playing; at a distance of 1 nothing but the mute can hold the caption back.
    muted.mute = true;
    muted.PlayOneShot(Clip("scream_2"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(CaptionEvents(), 0);
    Source("Near", {0, 0, 20}).PlayOneShot(Clip("scream_3"));  // heard, though far
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[a scream, ahead]"}));
}

TEST_F(CaptionsTest, TheSettingIsStoredOnFirstUseAndOffSilencesThem) {
    PreferenceStore* prefs = PreferenceStore::instance();
    ASSERT_NE(prefs, nullptr);
    // Must come before enabled(), since that first read is what writes the key.
    EXPECT_FALSE(prefs->HasKey(Captions::kPrefKey));
    EXPECT_TRUE(Captions::enabled()) << "no sound device here: on from the first launch";
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs->GetInt(Captions::kPrefKey, -1), 1);
    Source("Her", {3, 0, 0}).PlayOneShot(Clip("step_1"));
    ASSERT_EQ(Shown().size(), 1u);
    Captions::SetEnabled(false);
    // Switching off also removes the line already showing.
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(prefs->GetInt(Captions::kPrefKey, -1), 0);
    Source("Her again", {3, 0, 0}).PlayOneShot(Clip("scream_1"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(CaptionEvents(), 1);
    // A stored choice is kept, whatever the device.
    Captions::SetEnabled(true);
    EXPECT_TRUE(Captions::enabled());
    // Written straight to the store, past SetEnabled, so enabled() has to follow the stored value.
    prefs->SetInt(Captions::kPrefKey, 0);
    EXPECT_FALSE(Captions::enabled());
}

TEST_F(CaptionsTest, AtMostThreeLinesTheOldestGoingFirst) {
    // Each word serves as both prefix and caption text. No time passes between the sounds, so
    // "one" leaves because of the limit, not its age.
    for (const char* w : {"one", "two", "three", "four"}) Captions::Describe(w, w);
    for (const char* w : {"one", "two", "three", "four"}) Source(w, {0, 0, 2}).PlayOneShot(Clip(w));
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"[two, ahead]", "[three, ahead]", "[four, ahead]"}));
}

}  // namespace
}  // namespace engine
