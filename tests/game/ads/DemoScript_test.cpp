// The ads test console.

#include "game/ads/DemoScript.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/DialogKit.h"
#include "game/ads/AdsConsoleScene.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace game::testing {
namespace {

class DemoScriptTest : public AdsTest {
  protected:
    // Callers make the ads manager first, and run a frame before they use the console.
    DemoScript& MakeConsole() {
        return *engine::Instantiate(*AdsConsoleTemplate()).GetComponent<DemoScript>();
    }
};

TEST_F(DemoScriptTest, EachEarnedRewardAddsFifty) {
    MakeManager();
    DemoScript& demo = MakeConsole();
    Frames(1);
    // The event is raised by hand, so no rewarded video has to run; two raises of fifty give the
    // 100 expected below.
    AdsManager::OnRewardedAdShown.Raise();
    AdsManager::OnRewardedAdShown.Raise();
    EXPECT_EQ(demo.temp, 100);
    EXPECT_EQ(demo.demoReward->text(), "Rewarded = 100");
    demo.gameObject().SetActive(false);  // unsubscribed while away
    AdsManager::OnRewardedAdShown.Raise();
    EXPECT_EQ(demo.temp, 100);
}

TEST_F(DemoScriptTest, ShowAdPicksThePlacementAndFourDoesNothing) {
    services::AdControl::SetFill(services::AdNetwork::Qubix, services::AdKind::Interstitial,
                                 services::FillMode::Ready);
    MakeManager();
    DemoScript& demo = MakeConsole();
    Frames(2);
    // Loads and shows are counted together, so a placement that merely started a load would fail
    // here too.
    const size_t before = EventsOf("ad").size();
    demo.showAd(4);
    EXPECT_EQ(EventsOf("ad").size(), before);
    demo.showAd(1);  // LevelPause: Qubix first
    EXPECT_EQ(AdEvents("qubix", "interstitial", "show"), 1);
}

TEST_F(DemoScriptTest, HoldingEscapeOpensASingleExitDialog) {
    MakeManager();
    MakeConsole();
    Frames(1);
    engine::Input::SetKeyHeld(engine::Key::Escape, true);
    // A dialog opened on each held frame would leave ten titles, and the comparison with a
    // one-entry list would fail.
    Frames(10);
    engine::Input::SetKeyHeld(engine::Key::Escape, false);
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"Exit Game"});
}

TEST_F(DemoScriptTest, WithAdvertisingOffTheBannerAndShowButtonsGoAway) {
    // The switch is saved before the manager and the console are made, so that both start with it
    // in place.
    GameConstants::SavePrefsData("removeAds", 1);
    MakeManager();
    DemoScript& demo = MakeConsole();
    Frames(1);
    EXPECT_FALSE(demo.destroyBannerButton_Editor->activeSelf());
    EXPECT_FALSE(demo.displayBannerButton_Editor->activeSelf());
    EXPECT_FALSE(demo.showAdsButton_Editor->activeSelf());
    demo.recordLogs();
    demo.recordLogs();
    // The counter is static and outlives a console, so the label is compared with its current
    // value, not with a fixed 2.
    EXPECT_EQ(demo.text->text(), "Recorded Logs: " + std::to_string(DemoScript::recordedLogs));
}

}  // namespace
}  // namespace game::testing
