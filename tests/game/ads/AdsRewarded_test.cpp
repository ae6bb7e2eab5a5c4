// Rewarded videos: the waterfall, the reward event and the rewarded-video buttons.

#include "engine/core/GameObject.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "services/AdColonyInterstitial.h"
#include "services/FacebookRewardedVideoAd.h"
#include "services/QubixAds.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace game::testing {

using services::AdControl;
using services::AdKind;
using services::AdNetwork;
using services::FillMode;
using services::ShowOutcome;
using RP = RewardedAds::AdPriority;

class AdsRewardedTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        AdsManager::OnRewardedAdShown.Subscribe([this] { ++rewards_; });
    }
    static RewardedAds Only(RP p) { return {p, p, p, p, p}; }

    SimpleRewardedVideoHandler& Button(const std::string& tag, int& paid) {
        auto& obj = engine::CreateGameObject("RewardedBtn" + tag);
        auto& h = obj.AddComponent<SimpleRewardedVideoHandler>();
        h.CurrentRewardedVideoAction = tag;
        h.RewardedAction.Add([&paid] { ++paid; });
        return h;
    }

    int rewards_ = 0;
};

namespace {

TEST_F(AdsRewardedTest, OnlyTheButtonThatAskedIsPaid) {
    AdControl::SetFill(AdNetwork::Qubix, AdKind::Rewarded, FillMode::Ready);
    MakeManager();
    int shopPaid = 0, levelPaid = 0;
    auto& shop = Button("Shop", shopPaid);
    Button("Level", levelPaid);
    Frames(2);
    shop.ShowRewardedVideo("Shop");
    EXPECT_EQ(shop.ButtonClickedAction, "Shop");
    EXPECT_EQ(Logged("QZ AD Stuff : 1st Rewarded Priority Ad on Element was sucessfull"), 1);
    EXPECT_EQ(shopPaid, 0);  // not before the video ends
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(shopPaid, 1);
    EXPECT_EQ(levelPaid, 0);
    EXPECT_EQ(shop.ButtonClickedAction, "");
    EXPECT_EQ(Logged("QZ Ads Manager : Qubix Ad has finished displaying."), 1);
}

TEST_F(AdsRewardedTest, NothingReadyShowsAdNotAvailableAndKeepsTheTagPending) {
    AllEmpty();
    AdsManager& ads = MakeManager();
    int firstPaid = 0, secondPaid = 0;
    auto& first = Button("First", firstPaid);
    auto& second = Button("Second", secondPaid);
    Frames(2);
    first.ShowRewardedVideo("First");
    ASSERT_EQ(DialogTitles(), std::vector<std::string>{"Ad not available"});
    const auto& d = engine::DialogKit::open().back();
    EXPECT_EQ(d.message, "Sorry rewarded ad not available, please try again later.");
    ASSERT_EQ(d.buttons.size(), 1u);
    EXPECT_EQ(d.buttons[0].label, "Ok");
    engine::DialogKit::Answer("Ok");
    EXPECT_EQ(Logged("QZ Ads SDK Logs: Rewarded ad not available"), 1);
    EXPECT_EQ(first.ButtonClickedAction, "First");  // still pending

    // Another button's video pays later: both pending buttons run their reward on that event.
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    ads.LoadFacebookRewardedAd();
    Frames(1);
    second.ShowRewardedVideo("Second");
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(firstPaid, 1);
    EXPECT_EQ(secondPaid, 1);
}

TEST_F(AdsRewardedTest, ClosingTheNotAvailableDialogWithoutTheButtonLogsTheDismissal) {
    AllEmpty();
    AdsManager& ads = MakeManager();
    Frames(2);
    ads.ShowRewardedAd();
    engine::DialogKit::Dismiss();
    EXPECT_EQ(Logged("dismiss listener"), 1);
    EXPECT_EQ(Logged("QZ Ads SDK Logs: Rewarded ad not available"), 0);
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsRewardedTest, ADeactivatedButtonMissesTheRewardAndKeepsItsTag) {
    AdControl::SetFill(AdNetwork::Qubix, AdKind::Rewarded, FillMode::Ready);
    MakeManager();
    int paid = 0, otherPaid = 0;
    auto& button = Button("Invulnerable", paid);
    auto& other = Button("StopAI", otherPaid);
    Frames(2);
    button.ShowRewardedVideo("Invulnerable");
    button.gameObject().SetActive(false);  // its screen closes while the video plays
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(button.ButtonClickedAction, "Invulnerable");
    button.gameObject().SetActive(true);
    other.ShowRewardedVideo("StopAI");  // the next reward reaches both
    Seconds(6);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(otherPaid, 1);
}

TEST_F(AdsRewardedTest, OnlyACompletedRewardedVideoPlacementPays) {
    struct Case {
        const char* placement;
        services::QubixShowResult result;
        int raises;
    };
    const Case cases[] = {
        {"video", services::QubixShowResult::Finished, 0},
        {"rewardedVideo", services::QubixShowResult::Finished, 1},
        {"rewardedVideo", services::QubixShowResult::Skipped, 0},
        {"rewardedVideo", services::QubixShowResult::Failed, 0},
    };
    AdsManager& ads = MakeManager();
    for (const Case& c : cases) {
        rewards_ = 0;
        ads.OnQubixAdsDidFinish(c.placement, c.result);
        EXPECT_EQ(rewards_, c.raises) << c.placement << " " << static_cast<int>(c.result);
    }
    EXPECT_EQ(Logged("QZ Ads Manager : Qubix Ad was skipped."), 1);
    EXPECT_TRUE(LoggedContaining("QZ Ads Manager : Qubix Ad Failed Due to some error.", "error"));
}

TEST_F(AdsRewardedTest, ASkippedQubixVideoPaysNothingAndTheVideoPlacementNeverPays) {
    AllReady();
    AdsManager& ads = MakeManager();
    Frames(2);
    AdControl::SetNextOutcome(ShowOutcome::Skipped);
    ads.ShowRewardedAd();  // Qubix first
    Seconds(6);
    EXPECT_EQ(rewards_, 0);
    ads.ShowLevelPauseAd();  // the interstitial "video" placement, watched to the end
    Seconds(6);
    EXPECT_EQ(AdEvents("qubix", "interstitial", "close"), 1);
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsRewardedTest, EachEarnedAdmobRewardRaisesTheEventOnce) {
    AdControl::SetFill(AdNetwork::Admob, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Admob); });
    Frames(2);
    for (int i = 0; i < 4; ++i) ads.RequestAdmobRewardedAd();
    Frames(1);
    ads.ShowRewardedAd();
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
    ads.ShowRewardedAd();  // the show requested the next one, which filled
    Seconds(6);
    EXPECT_EQ(rewards_, 2);
}

TEST_F(AdsRewardedTest, AnAdColonyAdPaysOnlyWhenAdColonyGrantsAReward) {
    AllEmpty();
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Interstitial, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::AdColony); });
    Frames(2);
    ASSERT_TRUE(ads._ad);
    ASSERT_EQ(ads._ad->zoneId(), ads.AdColonySimpleZone);
    ads.ShowRewardedAd();  // an interstitial-zone ad, shown by the rewarded waterfall
    Seconds(6);
    EXPECT_EQ(rewards_, 0);
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Rewarded, FillMode::Ready);
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Interstitial, FillMode::Empty);
    ads.RequestRewardedAdColonyInterstitial();
    Frames(1);
    ASSERT_EQ(ads._ad->zoneId(), ads.AdColonyRewardedZone);
    ads.ShowRewardedAd();
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
}

TEST_F(AdsRewardedTest, FacebookPaysOnCloseAndStaysUsableForTheNextVideo) {
    AllEmpty();
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Facebook); });
    Frames(2);
    ASSERT_TRUE(ads.IsFacebookRewardedAdLoaded);
    for (ShowOutcome outcome :
         {ShowOutcome::Completed, ShowOutcome::Skipped, ShowOutcome::Completed}) {
        rewards_ = 0;
        AdControl::SetNextOutcome(outcome);
        const auto shown = ads.FacebookRewardedVideoAd;
        ads.ShowRewardedAd();
        EXPECT_FALSE(DialogTitles().size());
        Seconds(6);
        // Paid on close, watched or not; the closed object is released, the replacement is not.
        EXPECT_EQ(rewards_, 1);
        EXPECT_TRUE(ads.CloseFacebookRewardedAd);
        EXPECT_TRUE(shown->disposed());
        ASSERT_TRUE(ads.FacebookRewardedVideoAd);
        EXPECT_FALSE(ads.FacebookRewardedVideoAd->disposed());
        EXPECT_TRUE(ads.IsFacebookRewardedAdLoaded);
    }
    EXPECT_FALSE(LoggedContaining("failed", "error"));
    EXPECT_EQ(Logged("Rewarded video ad validated by server"), 2);
    EXPECT_EQ(Logged("Rewarded video ad not validated, or no response from server"), 1);
}

TEST_F(AdsRewardedTest, AFacebookVideoWhoseActivityIsLostPaysNothing) {
    AllEmpty();
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Facebook); });
    Frames(2);
    AdControl::SetNextOutcome(ShowOutcome::Failed);
    ads.ShowRewardedAd();
    Seconds(2);
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(Logged("Rewarded video activity destroyed without being closed first."), 1);
    EXPECT_EQ(Logged("Game should resume. User should not get a reward."), 1);
}

TEST_F(AdsRewardedTest, AnErrorWhileShowingIsLoggedAtTheManagerAndEndsTheRequest) {
    AllEmpty();
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Facebook); });
    Frames(1);
    // A spent object that the manager still counts as loaded: the network refuses to show it.
    ads.FacebookRewardedVideoAd->Dispose();
    ads.IsFacebookRewardedAdLoaded = true;
    EXPECT_NO_THROW(ads.ShowRewardedAd());
    EXPECT_TRUE(LoggedContaining("Exception in AdsManager.ShowRewardedAd", "error"));
    EXPECT_TRUE(DialogTitles().empty());  // the steps after the error did not run
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsRewardedTest, OfflineTheRewardedRequestDoesNothingAtAll) {
    AllReady();
    AdsManager& ads = MakeManager();
    Frames(2);
    engine::Platform::SetInternetReachable(false);
    const size_t before = EventsOf("ad").size();
    ads.ShowRewardedAd();
    EXPECT_EQ(EventsOf("ad").size(), before);
    EXPECT_TRUE(DialogTitles().empty());
}

}  // namespace
}  // namespace game::testing
