// The rate prompt's launch and event arithmetic, its answers and what each stores, driven frame
// by frame over relaunches on one data directory.

#include "game/rating/RateBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/templates/RateBoxTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/rating/Prefs.h"
#include "game/rating/RateBoxUI.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace game::testing {
namespace {

class RateBoxTest : public support::EngineFixture {
  protected:
    RateBoxTest() { config.dataDir = data_.path(); }

    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterRateBoxTemplates();
    }

    // A launch: a fresh prompt with `settings` applied, then its first frame (and one more for
    // an internet check to answer).
    RateBox& Launch(const std::function<void(RateBox&)>& settings = {}) {
        engine::GameObject& o = engine::CreateGameObject("RateBox");
        o.SetActive(false);  // authored before it wakes, as a template would
        RateBox& box = o.AddComponent<RateBox>();
        box.postponeCooldownInMinutes = 60;
        box.rateBoxStyles = RateBoxes::RateBoxUI02;
        if (settings) settings(box);
        o.SetActive(true);
        RunFrames(2);
        return box;
    }
    void Relaunch() {
        EngineFixture::Relaunch();
        engine::Platform::SetInternetReachable(true);
    }

    engine::PreferenceStore& prefs() { return engine().prefs(); }
    int Int(const char* key) { return prefs().GetInt(key, -100); }
    int Panels() {
        int n = 0;
        for (const auto& o : world().objects())
            if (!o->isDestroyPending() && o->GetComponent<RateBoxUI>()) ++n;
        return n;
    }

    support::TempDir data_;
};

TEST_F(RateBoxTest, AlternateLaunchesQualifyEveryNthAndAnOfflineOneIsNotCounted) {
    auto settings = [](RateBox& b) {
        b.showOnAlternateSessions = true;
        b.alternateSessionCount = 3;
        b.requireInternetConnection = true;
    };
    // launch: online?  -> stored count after it, qualifies
    struct Step {
        bool online;
        int count;
        bool qualifies;
    };
    const Step steps[] = {{true, 1, false}, {true, 2, false}, {false, 2, false}, {false, 2, false},
                          {true, 3, true},  {true, 4, false}, {true, 5, false},  {true, 6, true}};
    int launch = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("launch " + std::to_string(++launch));
        if (launch > 1) Relaunch();
        engine::Platform::SetInternetReachable(s.online);
        RateBox& box = Launch(settings);
        EXPECT_EQ(Int(Prefs::SESSION_COUNT), s.count);
        EXPECT_EQ(box.rightSession, s.qualifies);
    }
}

TEST_F(RateBoxTest, AnAlternateCountBelowOneCountsEveryLaunch) {
    RateBox& box = Launch([](RateBox& b) {
        b.showOnAlternateSessions = true;
        b.alternateSessionCount = 0;
    });
    EXPECT_TRUE(box.rightSession);
    EXPECT_EQ(Int(Prefs::SESSION_COUNT), 1);
}

// The player's minutes, whatever speed a level runs at: the prompt is no part of the level's
// world, so a level slowed to half speed neither holds it back nor slows its closing.
TEST_F(RateBoxTest, TheLaunchPanelComesAfterTheDelayAndOnlyOnceAtEveryGameSpeed) {
    for (float speed : {1.0f, 0.5f}) {
        SCOPED_TRACE("game speed " + std::to_string(speed));
        if (speed != 1.0f) {
            Relaunch();
            prefs().SetInt(Prefs::POSTPONED, 0);  // the first round's "later" forgotten
        }
        Launch([](RateBox& b) {
            b.displayOnLaunch = true;
            b.delayAfterLaunch = 0.5f;
        });
        engine::Time::SetGameSpeed(speed);  // as a level played at that speed sets it
        RunSeconds(29.9);
        EXPECT_EQ(Panels(), 0);
        RunSeconds(0.2);
        ASSERT_EQ(Panels(), 1);
        engine::GameObject* panel = world().Find("RateBoxUI02");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->transform().parent(), nullptr);
        auto* canvas = panel->transform().parent()->gameObject().GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->sortingOrder, 100);
        EXPECT_EQ(panel->transform().parent()->gameObject().name(), "Canvas");
        RunSeconds(120);
        EXPECT_EQ(Panels(), 1);
        panel->GetComponent<RateBoxUI>()->LaterButton->onClick.Invoke();
        RunSeconds(0.3);  // the closing animation takes 0.25 s
        EXPECT_EQ(Panels(), 0);
        engine::Time::SetGameSpeed(1);
    }
}

TEST_F(RateBoxTest, IncreaseEventCountShowsOnEveryNthEventOfAQualifyingLaunch) {
    RateBox& box = Launch([](RateBox& b) { b.customEventCount = 3; });
    ASSERT_TRUE(box.rightSession);
    for (int i = 1; i <= 7; ++i) {
        RateBox::IncreaseEventCount();
        RunFrames(1);
        EXPECT_EQ(Int(Prefs::EVENT_COUNT), i);
        EXPECT_EQ(Panels(), i / 3) << "after event " << i;
    }
    // The stored count goes on at the next launch, unless refreshed.
    Relaunch();
    RateBox& again = Launch([](RateBox& b) { b.customEventCount = 3; });
    EXPECT_EQ(again.eventCount, 7);
    Relaunch();
    RateBox& fresh = Launch([](RateBox& b) {
        b.customEventCount = 3;
        b.refreshCountEverySession = true;
    });
    EXPECT_EQ(fresh.eventCount, 0);
    RateBox::IncreaseEventCount();
    EXPECT_EQ(Int(Prefs::EVENT_COUNT), 1);
}

TEST_F(RateBoxTest, EventsOutsideAQualifyingLaunchAreCountedButShowNothing) {
    RateBox& box = Launch([](RateBox& b) {
        b.showOnAlternateSessions = true;
        b.alternateSessionCount = 2;  // launch 1 does not qualify
        b.customEventCount = 1;
    });
    ASSERT_FALSE(box.rightSession);
    RateBox::IncreaseEventCount();
    RateBox::IncreaseEventCount();
    RunFrames(2);
    EXPECT_EQ(Int(Prefs::EVENT_COUNT), 2);
    EXPECT_EQ(Panels(), 0);
}

TEST_F(RateBoxTest, AnEventNeedingTheInternetRespectsTheCooldownAndIsUncountedOffline) {
    auto settings = [](RateBox& b) {
        b.customEventCount = 2;
        b.requireInternetConnection = true;  // launches without alternation are not checked
    };
    RateBox& box = Launch(settings);
    ASSERT_TRUE(box.rightSession);

    // Offline: the second event is taken back.
    engine::Platform::SetInternetReachable(false);
    RateBox::IncreaseEventCount();
    RateBox::IncreaseEventCount();
    EXPECT_EQ(Int(Prefs::EVENT_COUNT), 2);
    RunFrames(2);
    EXPECT_EQ(Int(Prefs::EVENT_COUNT), 1);
    EXPECT_EQ(Panels(), 0);

    // Online: the next event makes it 2 again and shows.
    engine::Platform::SetInternetReachable(true);
    RateBox::IncreaseEventCount();
    RunFrames(2);
    EXPECT_EQ(Int(Prefs::EVENT_COUNT), 2);
    EXPECT_EQ(Panels(), 1);

    // A "later" within the cool-down holds events back, even once "Postponed" is cleared.
    RateBox::Later();
    prefs().SetInt(Prefs::POSTPONED, 0);
    RateBox::IncreaseEventCount();
    RateBox::IncreaseEventCount();
    RunFrames(2);
    EXPECT_EQ(Panels(), 1);
    engine::Platform::AdvanceDeviceClock(3600);
    RateBox::IncreaseEventCount();
    RateBox::IncreaseEventCount();
    RunFrames(2);
    EXPECT_EQ(Panels(), 2);
}

TEST_F(RateBoxTest, WithoutAPromptTheStaticOperationsDoNothing) {
    RateBox::Show();
    RateBox::IncreaseEventCount();
    RateBox::Rate(5);
    RateBox::Later();
    RateBox::OptOut();
    RunFrames(2);
    EXPECT_EQ(Panels(), 0);
    for (const char* key : {Prefs::EVENT_COUNT, Prefs::RATED, Prefs::POSTPONED, Prefs::OPTED_OUT})
        EXPECT_FALSE(prefs().HasKey(key)) << key;
    EXPECT_TRUE(std::none_of(events().begin(), events().end(), [](const std::string& e) {
        return e.find("\"url\"") != std::string::npos;
    }));
}

TEST_F(RateBoxTest, RatingsAtOrAboveTheThresholdGoToTheStoreAndBelowToMail) {
    engine::Platform::Configure("com.vantoro.rateprobe", "3.1");
    RateBox& box = Launch([](RateBox& b) {
        b.minRatingToPublish = 4;
        b.toEmail = "feedback@hollowhouse.example";
        b.subject = "Q&A?";
        b.text = "Why";
        b.includeGivenRating = true;
    });
    EXPECT_EQ(box.StorePageLink(),
              "https://apps.quaystore.example/store/apps/details?id=com.vantoro.rateprobe");
    RateBox::Rate(3);
    EXPECT_NE(Int(Prefs::RATED), 1);
    EXPECT_NE(
        events().back().find(
            "mailto:feedback@hollowhouse.example?subject=Q%26A%3F%20%5B3%20Stars%5D&body=Why"),
        std::string::npos)
        << events().back();
    RateBox::Rate(4);
    EXPECT_EQ(Int(Prefs::RATED), 1);
    EXPECT_NE(events().back().find("/store/apps/details?id=com.vantoro.rateprobe"),
              std::string::npos);
    box.includeGivenRating = false;
    EXPECT_EQ(box.MailLinkFor(1), "mailto:feedback@hollowhouse.example?subject=Q%26A%3F&body=Why");
}

TEST_F(RateBoxTest, ARatingHoldsForItsVersionAndAnUpdateAsksAgainOnlyWhenAllowed) {
    engine::Platform::Configure("com.vantoro.hollowhouse", "1.0");
    Launch();
    EXPECT_EQ(prefs().GetString(Prefs::APP_VERSION), "1.0");
    RateBox::Rate(5);
    RateBox::Later();

    Relaunch();  // same version: the prompt leaves at once and counts nothing
    Launch();
    EXPECT_FALSE(RateBox::instance);
    EXPECT_EQ(Int(Prefs::SESSION_COUNT), 1);

    // An update without asking again after it: still gone, and the new version is recorded.
    Relaunch();
    engine::Platform::Configure("com.vantoro.hollowhouse", "1.1");
    Launch();
    EXPECT_FALSE(RateBox::instance);
    EXPECT_EQ(prefs().GetString(Prefs::APP_VERSION), "1.1");
    EXPECT_EQ(Int(Prefs::RATED), 1);

    // An update that asks again: counters start from zero.
    Relaunch();
    engine::Platform::Configure("com.vantoro.hollowhouse", "1.2");
    RateBox& box = Launch([](RateBox& b) { b.showAfterUpdateOnAndroid = true; });
    EXPECT_TRUE(RateBox::instance.get() == &box);
    EXPECT_EQ(prefs().GetString(Prefs::APP_VERSION), "1.2");
    EXPECT_EQ(Int(Prefs::RATED), 0);
    EXPECT_EQ(Int(Prefs::POSTPONED), 0);
    EXPECT_EQ(prefs().GetString(Prefs::POSTPONE_TIME), "0");
    EXPECT_EQ(Int(Prefs::SESSION_COUNT), 1);
}

TEST_F(RateBoxTest, OptingOutRemovesThePromptForGoodUntilAHardReset) {
    Launch();
    RateBox::OptOut();
    EXPECT_FALSE(RateBox::instance);  // at once, not only at the end of the frame
    RunFrames(1);
    EXPECT_EQ(world().Find("RateBox"), nullptr);
    EXPECT_EQ(Int(Prefs::OPTED_OUT), 1);

    Relaunch();
    RateBox& gone = Launch([](RateBox& b) { b.showAfterUpdateOnAndroid = true; });
    (void)gone;
    EXPECT_FALSE(RateBox::instance);
    EXPECT_EQ(Int(Prefs::SESSION_COUNT), 1);

    // Only the hard reset clears it (nothing in the game calls it).
    prefs().SetInt(Prefs::OPTED_OUT, 0);
    Relaunch();
    RateBox& back = Launch();
    back.HardResetPrefs();
    EXPECT_EQ(Int(Prefs::OPTED_OUT), 0);
    EXPECT_EQ(prefs().GetString(Prefs::APP_VERSION), "-1");
    EXPECT_EQ(Int(Prefs::SESSION_COUNT), 0);
}

TEST_F(RateBoxTest, ALaterPromptIsADuplicateAndGoes) {
    RateBox& first = Launch();
    engine::GameObject& second = engine::CreateGameObject("RateBox2");
    second.AddComponent<RateBox>();
    RunFrames(1);
    EXPECT_EQ(RateBox::instance.get(), &first);
    EXPECT_EQ(world().Find("RateBox2"), nullptr);
    EXPECT_EQ(Int(Prefs::SESSION_COUNT), 1);  // the duplicate counted no launch
}

TEST_F(RateBoxTest, AnUnreadablePostponeTimeDoesNotHoldThePromptBack) {
    prefs().SetInt(Prefs::POSTPONED, 1);
    prefs().SetString(Prefs::POSTPONE_TIME, "soon");
    Launch([](RateBox& b) { b.displayOnLaunch = true; });
    EXPECT_EQ(Int(Prefs::POSTPONED), 0);
    EXPECT_TRUE(Logged("warning", {"PostponeTime", "soon"}));
    RunFrames(2);
    EXPECT_EQ(Panels(), 1);
}

}  // namespace
}  // namespace game::testing
