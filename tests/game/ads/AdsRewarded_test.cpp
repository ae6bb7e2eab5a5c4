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

// Counts reward events apart from what the buttons pay out, so a case can tell a raised reward
// from one that reached a button. A typical case sets the fills, makes the manager, adds buttons,
// runs frames, then shows an ad and lets seconds pass until it has ended.
class AdsRewardedTest : public AdsTest {
  protected:
    // The base setup comes first, then the subscription, so rewards_ goes up once per raise of the
    // event whether or not a button is listening.
    void SetUp() override {
        AdsTest::SetUp();
        AdsManager::OnRewardedAdShown.Subscribe([this] { ++rewards_; });
    }
    // Puts one network in all five places of the waterfall, so no other network can answer for the
    // one under test.
    static RewardedAds Only(RP p) { return {p, p, p, p, p}; }

    // The tag names the object and is also the action the case later passes to ShowRewardedVideo.
    // The reward callback holds paid by reference, so the caller's counter has to outlive every
    // reward this button can get.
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
    // A bystander that never asks for a video: its counter has to stay at 0 while the shared event
    // is raised for Shop.
    Button("Level", levelPaid);
    Frames(2);
    shop.ShowRewardedVideo("Shop");
    // The clicked action holds the tag while a video is pending and is empty again once the reward
    // has been paid.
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

TEST_F(AdsRewardedTest, NothingReadyShowsAdNotAvailableAndLeavesNothingPending) {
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
    EXPECT_EQ(first.ButtonClickedAction, "");  // no video came: nothing is pending

    // Another button's video pays later: only that button runs its reward.
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    // Changing the fill does not bring an ad by itself. The earlier request was answered with
    // nothing, so a new one is made and the next frame delivers it.
    ads.LoadFacebookRewardedAd();
    Frames(1);
    second.ShowRewardedVideo("Second");
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
    // Both buttons hear the same event, so a request left over from the first button's failed
    // press would show up here as a payment.
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(secondPaid, 1);

    // Offline nothing is shown either, and nothing stays pending.
    engine::Platform::SetInternetReachable(false);
    first.ShowRewardedVideo("First");
    EXPECT_EQ(first.ButtonClickedAction, "");
}

TEST_F(AdsRewardedTest, ClosingTheNotAvailableDialogWithoutTheButtonLogsTheDismissal) {
    AllEmpty();
    AdsManager& ads = MakeManager();
    Frames(2);
    ads.ShowRewardedAd();
    // Dismissing takes a different path from answering Ok: the dismiss listener logs, and the Ok
    // button's own log line must not appear.
    engine::DialogKit::Dismiss();
    EXPECT_EQ(Logged("dismiss listener"), 1);
    EXPECT_EQ(Logged("QZ Ads SDK Logs: Rewarded ad not available"), 0);
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsRewardedTest, ADeactivatedButtonMissesItsRewardAndNeverTakesAnothersLater) {
    AdControl::SetFill(AdNetwork::Qubix, AdKind::Rewarded, FillMode::Ready);
    MakeManager();
    int paid = 0, otherPaid = 0;
    auto& button = Button("Invulnerable", paid);
    auto& other = Button("StopAI", otherPaid);
    Frames(2);
    button.ShowRewardedVideo("Invulnerable");
    button.gameObject().SetActive(false);  // its screen closes while the video plays
    Seconds(6);
    // The event is still raised for the finished video; only the inactive button misses it, which
    // is why rewards_ is 1 and paid is 0.
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(paid, 0);
    button.gameObject().SetActive(true);
    other.ShowRewardedVideo("StopAI");  // the next reward is the other button's alone
    Seconds(6);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(otherPaid, 1);
}

TEST_F(AdsRewardedTest, OnlyACompletedRewardedVideoThatARequestShowedPays) {
    struct Case {
        ShowOutcome outcome;
        int raises;
    };
    // One row per way a video can end, with the number of reward events it should raise. The
    // counter is reset for each row, so a raise cannot carry over into the next.
    const Case cases[] = {{ShowOutcome::Completed, 1},
                          {ShowOutcome::Skipped, 0},
                          {ShowOutcome::Failed, 0},
                          {ShowOutcome::Closed, 0}};
    AdControl::SetFill(AdNetwork::Qubix, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Qubix); });
    Frames(2);
    for (const Case& c : cases) {
        rewards_ = 0;
        AdControl::SetNextOutcome(c.outcome);
        // A nonzero result means an ad was really shown. Without this check the rows that expect 0
        // rewards would also pass if nothing had played.
        ASSERT_NE(ads.ShowRewardedAd(), 0u);
        Seconds(6);
        EXPECT_EQ(rewards_, c.raises) << static_cast<int>(c.outcome);
    }
    EXPECT_EQ(Logged("QZ Ads Manager : Qubix Ad was skipped."), 2);  // skipped and closed
    EXPECT_TRUE(LoggedContaining("QZ Ads Manager : Qubix Ad Failed Due to some error.", "error"));
    // A finished notification for a video no rewarded request showed pays nothing.
    rewards_ = 0;
    ads.OnQubixAdsDidFinish("rewardedVideo", services::QubixShowResult::Finished);
    ads.OnQubixAdsDidFinish("video", services::QubixShowResult::Finished);
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsRewardedTest, ASkippedQubixVideoPaysNothingAndTheVideoPlacementNeverPays) {
    AllReady();
    AdsManager& ads = MakeManager();
    Frames(2);
    // The outcome applies to the next show only, so the pause ad further down runs to its end
    // without being set up for it.
    AdControl::SetNextOutcome(ShowOutcome::Skipped);
    ads.ShowRewardedAd();  // Qubix first
    Seconds(6);
    EXPECT_EQ(rewards_, 0);
    ads.ShowLevelPauseAd();  // the interstitial "video" placement, watched to the end
    Seconds(6);
    // The close event proves that the interstitial did play, so the missing reward is not just the
    // result of nothing being shown.
    EXPECT_EQ(AdEvents("qubix", "interstitial", "close"), 1);
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsRewardedTest, EachEarnedAdmobRewardRaisesTheEventOnce) {
    AdControl::SetFill(AdNetwork::Admob, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Admob); });
    Frames(2);
    // Several requests come before a single show. If each one added another reward handler, the
    // one video would raise the event several times instead of once.
    for (int i = 0; i < 4; ++i) ads.RequestAdmobRewardedAd();
    Frames(1);
    ads.ShowRewardedAd();
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
    ads.ShowRewardedAd();  // the show requested the next one, which filled
    Seconds(6);
    // The counter is not reset between the two shows, so 2 means one raise for each video.
    EXPECT_EQ(rewards_, 2);
}

TEST_F(AdsRewardedTest, EachAdColonyZonesAdIsShownWhereItBelongsAndAnInterstitialNeverPays) {
    AllEmpty();
    // Only the interstitial kind has a fill, so the simple zone gets an ad while the rewarded zone
    // stays without one.
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Interstitial, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) {
        m.rewardedAds = Only(RP::AdColony);
        constexpr auto kAdColony = AdsDisplayProperties::AdPriority::AdColony;
        m.OtherAreas = {kAdColony, kAdColony, kAdColony, kAdColony, kAdColony};
    });
    int paid = 0;
    auto& shield = Button("Invulnerable", paid);
    Frames(2);
    ASSERT_TRUE(ads.AdColonySimpleAd);
    // Only the simple zone has an ad: a rewarded press does not show it.
    shield.ShowRewardedVideo("Invulnerable");
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"Ad not available"});
    engine::DialogKit::Answer("Ok");
    EXPECT_EQ(AdEvents("adcolony", "", "show"), 0);

    // The rewarded zone delivers last, so `_ad` is its ad; the exit dialog's placement still
    // shows the simple zone's, and watching it to the end pays no one.
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Rewarded, FillMode::Ready);
    ads.RequestRewardedAdColonyInterstitial();
    Frames(1);
    ASSERT_EQ(ads._ad->zoneId(), ads.AdColonyRewardedZone);
    // Emptied after the rewarded ad has arrived: the ad in hand can still be shown, but a later
    // request for that zone finds nothing.
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Rewarded, FillMode::Empty);
    AdControl::SetNextOutcome(ShowOutcome::Skipped);
    // The skip leaves the button's press unpaid, so if the interstitial shown next raised a reward
    // by mistake, both rewards_ and paid would reveal it.
    shield.ShowRewardedVideo("Invulnerable");  // pending, its video skipped
    Seconds(6);
    ads.ShowOtherAreasAd();
    EXPECT_EQ(AdEvents("adcolony", "interstitial", "show"), 1);
    Seconds(6);
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(paid, 0);

    // A rewarded-zone ad watched to the end on a rewarded request pays that request.
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Rewarded, FillMode::Ready);
    ads.RequestRewardedAdColonyInterstitial();
    Frames(1);
    shield.ShowRewardedVideo("Invulnerable");
    Seconds(6);
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsRewardedTest, FacebookPaysOnCloseAndStaysUsableForTheNextVideo) {
    AllEmpty();
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Facebook); });
    Frames(2);
    ASSERT_TRUE(ads.IsFacebookRewardedAdLoaded);
    // A skipped video sits between two completed ones, so each round also checks that the one
    // before left a usable ad behind.
    for (ShowOutcome outcome :
         {ShowOutcome::Completed, ShowOutcome::Skipped, ShowOutcome::Completed}) {
        rewards_ = 0;
        AdControl::SetNextOutcome(outcome);
        // Holds on to the ad about to be shown, because the manager's member refers to its
        // replacement by the time the checks run.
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
    // Follows the three outcomes above: two completed videos are validated, the skipped one is
    // not, yet all three paid on close.
    EXPECT_EQ(Logged("Rewarded video ad validated by server"), 2);
    EXPECT_EQ(Logged("Rewarded video ad not validated, or no response from server"), 1);
}

TEST_F(AdsRewardedTest, AFacebookVideoWhoseActivityIsLostPaysNothing) {
    AllEmpty();
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Facebook); });
    Frames(2);
    // For this network a failed outcome means the activity is destroyed without a close, and since
    // payment hangs on the close, no reward is raised.
    AdControl::SetNextOutcome(ShowOutcome::Failed);
    ads.ShowRewardedAd();
    Seconds(2);
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(Logged("Rewarded video activity destroyed without being closed first."), 1);
    EXPECT_EQ(Logged("Game should resume. User should not get a reward."), 1);
}

TEST_F(AdsRewardedTest, ASpentVideoIsRefusedWithAWarningAndTheRequestEndsUnavailable) {
    AllEmpty();
    AdsManager& ads = MakeManager([](AdsManager& m) { m.rewardedAds = Only(RP::Facebook); });
    Frames(1);
    // A spent object that the manager still counts as loaded: the network refuses to show it,
    // as a result the waterfall reads, not as an exception through the frame.
    ads.FacebookRewardedVideoAd->Dispose();
    // Set by hand because no fill was ready; otherwise the waterfall would have no reason to try
    // the disposed ad.
    ads.IsFacebookRewardedAdLoaded = true;
    // All five places name the same network, so its refusal leaves nothing else to try: the result
    // is 0 and the dialog opens.
    EXPECT_EQ(ads.ShowRewardedAd(), 0u);
    EXPECT_TRUE(LoggedContaining("Show on a disposed rewarded video", "warning"));
    EXPECT_FALSE(LoggedContaining("Exception in AdsManager.ShowRewardedAd", "error"));
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"Ad not available"});
    EXPECT_EQ(rewards_, 0);
}

TEST_F(AdsRewardedTest, OfflineTheRewardedRequestDoesNothingAtAll) {
    AllReady();
    AdsManager& ads = MakeManager();
    Frames(2);
    engine::Platform::SetInternetReachable(false);
    // Loading the ads may already have written ad events, so the count is compared with this one
    // rather than with zero.
    const size_t before = EventsOf("ad").size();
    ads.ShowRewardedAd();
    EXPECT_EQ(EventsOf("ad").size(), before);
    // Offline differs from having no ad ready: the request ends without even the not-available
    // dialog.
    EXPECT_TRUE(DialogTitles().empty());
}

}  // namespace
}  // namespace game::testing
