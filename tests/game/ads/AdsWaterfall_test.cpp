// The interstitial waterfall of the four placements, and the banner.

#include "engine/platform/Platform.h"
#include "services/AdColony.h"
#include "services/AdColonyInterstitial.h"
#include "services/AdScreen.h"
#include "services/BannerView.h"
#include "services/FacebookInterstitialAd.h"
#include "services/InterstitialAd.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace game::testing {
namespace {

using P = AdsDisplayProperties::AdPriority;

AdsDisplayProperties All(P p) {
    return {p, p, p, p, p};
}

class AdsWaterfallTest : public AdsTest {};

TEST_F(AdsWaterfallTest, AnAllAdmobListWithNothingLoadedStartsFiveLoadsAndShowsNothing) {
    AdsManager& ads = MakeManager([](AdsManager& m) { m.LevelOver = All(P::Admob); });
    Frames(1);  // Start: the networks begin loading; none has filled yet
    const int before = AdEvents("admob", "interstitial", "load");
    ads.ShowGameOverAd();
    EXPECT_EQ(AdEvents("admob", "interstitial", "load") - before, 5);
    EXPECT_EQ(AdEvents("", "", "show"), 0);
    EXPECT_FALSE(LoggedContaining("Priority Ad on Element was sucessfull"));
    // Only the last of the five loads is kept; it fills and the next request shows it.
    Seconds(1.5);
    ads.ShowGameOverAd();
    EXPECT_EQ(AdEvents("admob", "interstitial", "show"), 1);
    EXPECT_EQ(Logged("QZ AD Stuff : 1st Priority Ad on Element was sucessfull"), 1);
}

TEST_F(AdsWaterfallTest, AReadyQubixVideoIsShownFirstAndTheOtherNetworksAreLeftAlone) {
    services::AdControl::SetFill(services::AdNetwork::Qubix, services::AdKind::Interstitial,
                                 services::FillMode::Ready);
    AdsManager& ads = MakeManager();  // LevelPause: Qubix, Admob, Facebook, AdColony, Qubix
    Frames(2);
    ASSERT_TRUE(ads.isLoadedQubixSimpleVideoAd);
    EXPECT_EQ(Logged("QZ Ads Manager : video Qubix Ad is ready to display"), 1);
    const int loadsBefore = AdEvents("", "", "load");
    ads.ShowLevelPauseAd();
    EXPECT_EQ(AdEvents("qubix", "interstitial", "show"), 1);
    EXPECT_EQ(Logged("QZ AD Stuff : 1st Priority Ad on Element was sucessfull"), 1);
    EXPECT_EQ(AdEvents("", "", "load"), loadsBefore);  // nobody else was tried
    EXPECT_FALSE(ads.isLoadedQubixSimpleVideoAd);
    EXPECT_FALSE(ads.ShowQubixAds());  // not until the network reports "video" ready again
    Seconds(6);                        // the show ends, the network reloads by itself
    EXPECT_TRUE(ads.isLoadedQubixSimpleVideoAd);
    EXPECT_TRUE(ads.ShowQubixAds());
}

TEST_F(AdsWaterfallTest, LaterSlotsAreTriedInOrderAndTheSlotIsNamedInTheLog) {
    AllEmpty();
    services::AdControl::SetFill(services::AdNetwork::AdColony, services::AdKind::Interstitial,
                                 services::FillMode::Ready);
    // LevelOver: Admob, Qubix, Facebook, AdColony, Admob
    AdsManager& ads = MakeManager();
    Frames(2);
    ASSERT_TRUE(ads._ad);
    const int admobLoads = AdEvents("admob", "interstitial", "load");
    const int facebookLoads = AdEvents("facebook", "interstitial", "load");
    ads.ShowGameOverAd();
    EXPECT_EQ(Logged("QZ AD Stuff : 4th Priority Ad on Element was sucessfull"), 1);
    EXPECT_EQ(AdEvents("adcolony", "", "show"), 1);
    // The empty slots before it started their loads again; the fifth was never reached.
    EXPECT_EQ(AdEvents("admob", "interstitial", "load") - admobLoads, 1);
    EXPECT_EQ(AdEvents("facebook", "interstitial", "load") - facebookLoads, 1);
}

TEST_F(AdsWaterfallTest, AShownFacebookInterstitialIsReplacedAtOnce) {
    services::AdControl::SetFill(services::AdNetwork::Facebook, services::AdKind::Interstitial,
                                 services::FillMode::Ready);
    AdsManager& ads = MakeManager();  // BackToMenu: Facebook first
    Frames(2);
    ASSERT_TRUE(ads.IsFacebookInterstitialAdLoaded);
    const auto shown = ads.FacebookInterstitialAd;
    ads.ShowBackToMenuAd();
    EXPECT_EQ(AdEvents("facebook", "interstitial", "show"), 1);
    EXPECT_NE(ads.FacebookInterstitialAd, shown);  // a new one is loading
    EXPECT_FALSE(ads.IsFacebookInterstitialAdLoaded);
    EXPECT_FALSE(ads.ShowFacebookInterstitial());  // until the replacement reports loaded
    Frames(1);
    EXPECT_TRUE(ads.IsFacebookInterstitialAdLoaded);
    Seconds(6);  // the first one has gone: one full-screen ad at a time
    EXPECT_TRUE(ads.ShowFacebookInterstitial());
}

TEST_F(AdsWaterfallTest, OneFullScreenAdAtATimeAndAShowThatFindsTheScreenTakenKeepsItsAd) {
    AllReady();
    AdsManager& ads = MakeManager();  // LevelOver: Admob, Qubix, Facebook, AdColony, Admob
    Frames(2);
    // Six pictures picked up in one frame ask six times.
    for (int i = 0; i < 6; ++i) ads.ShowGameOverAd();
    EXPECT_EQ(AdEvents("", "", "show") - AdEvents("", "banner", "show"), 1);
    EXPECT_EQ(Logged("QZ AD Stuff : 1st Priority Ad on Element was sucessfull"), 1);
    EXPECT_FALSE(LoggedContaining("2nd Priority"));
    EXPECT_TRUE(ads.isLoadedQubixSimpleVideoAd);  // tried, refused, still there for later
    EXPECT_TRUE(ads.IsFacebookInterstitialAdLoaded);
    // The pause placement during a rewarded video does not go on top of it either.
    Seconds(6);
    ads.ShowRewardedAd();  // Qubix's rewarded video
    ads.ShowLevelPauseAd();
    EXPECT_EQ(AdEvents("qubix", "interstitial", "show"), 0);
    Seconds(6);
    ads.ShowLevelPauseAd();
    EXPECT_EQ(AdEvents("qubix", "interstitial", "show"), 1);
}

TEST_F(AdsWaterfallTest, AShownAdColonyAdIsSpentAndTheWaterfallMovesOn) {
    AllEmpty();
    services::AdControl::SetFill(services::AdNetwork::AdColony, services::AdKind::Interstitial,
                                 services::FillMode::Ready);
    AdsManager& ads = MakeManager();  // OtherAreas: AdColony, Admob, Qubix, Facebook, AdColony
    Frames(2);
    ASSERT_TRUE(ads.AdColonySimpleAd);
    const auto first = ads.AdColonySimpleAd;
    services::AdControl::SetFill(services::AdNetwork::AdColony, services::AdKind::Interstitial,
                                 services::FillMode::Empty);
    services::AdControl::SetFill(services::AdNetwork::Admob, services::AdKind::Interstitial,
                                 services::FillMode::Ready);
    ads.RequestAdmobInterstitialAd();
    Frames(1);
    ads.ShowOtherAreasAd();
    EXPECT_EQ(AdEvents("adcolony", "", "show"), 1);
    Seconds(6);
    // No new delivery: the same ad is spent, so AdColony is passed and AdMob shows.
    ads.ShowOtherAreasAd();
    EXPECT_EQ(AdEvents("adcolony", "", "show"), 1);
    EXPECT_EQ(AdEvents("admob", "interstitial", "show"), 1);
    EXPECT_EQ(Logged("QZ AD Stuff : 2nd Priority Ad on Element was sucessfull"), 1);
    EXPECT_EQ(first->timesShown(), 1);
}

TEST_F(AdsWaterfallTest, AnExpiredAdColonyAdIsNotReadyAndItsOwnZoneIsAskedAgain) {
    AllEmpty();
    using services::AdKind;
    using services::AdNetwork;
    using services::FillMode;
    services::AdControl::SetFill(AdNetwork::AdColony, AdKind::Interstitial, FillMode::Ready);
    services::AdControl::SetFill(AdNetwork::AdColony, AdKind::Rewarded, FillMode::Ready);
    AdsManager& ads = MakeManager();
    Frames(2);
    ASSERT_TRUE(ads.AdColonySimpleAd && ads.AdColonyRewardedAd);
    services::AdControl::SetFill(AdNetwork::AdColony, AdKind::Interstitial, FillMode::Empty);
    services::AdControl::SetFill(AdNetwork::AdColony, AdKind::Rewarded, FillMode::Empty);
    const int simpleLoads = AdEvents("adcolony", "interstitial", "load");
    const int rewardedLoads = AdEvents("adcolony", "rewarded", "load");
    Seconds(services::AdColony::kExpirySeconds + 1);
    EXPECT_TRUE(ads.AdColonySimpleAd->expired());
    // Each expiring ad's own zone is asked for a new one.
    EXPECT_EQ(AdEvents("adcolony", "interstitial", "load") - simpleLoads, 1);
    EXPECT_EQ(AdEvents("adcolony", "rewarded", "load") - rewardedLoads, 1);

    services::AdControl::SetFill(AdNetwork::Admob, AdKind::Interstitial, FillMode::Ready);
    services::AdControl::SetFill(AdNetwork::Admob, AdKind::Rewarded, FillMode::Ready);
    ads.RequestAdmobInterstitialAd();
    ads.RequestAdmobRewardedAd();
    Frames(1);
    ads.ShowOtherAreasAd();  // AdColony first: not ready, so AdMob
    EXPECT_EQ(Logged("QZ AD Stuff : 2nd Priority Ad on Element was sucessfull"), 1);
    EXPECT_EQ(AdEvents("adcolony", "", "show"), 0);
    Seconds(6);
    ads.ShowRewardedAd();  // Qubix, AdColony, Facebook: nothing; AdMob fourth
    EXPECT_EQ(Logged("QZ AD Stuff : 4th Rewarded Priority Ad on Element was sucessfull"), 1);
    EXPECT_EQ(AdEvents("adcolony", "", "show"), 0);
}

TEST_F(AdsWaterfallTest, WithAdvertisingSwitchedOffEveryPlacementReturnsAtOnce) {
    AllReady();
    AdsManager& ads = MakeManager();
    Frames(2);
    ASSERT_EQ(services::AdScreen::banners().size(), 1u);  // the start-up banner came up
    ads.RemoveAllAds();
    EXPECT_FALSE(ads.bannerView);
    EXPECT_EQ(engine_->prefs().GetInt("removeAds"), 1);
    const size_t eventsBefore = EventsOf("ad").size();
    ads.ShowGameOverAd();
    ads.ShowLevelPauseAd();
    ads.ShowBackToMenuAd();
    ads.ShowOtherAreasAd();
    ads.ShowAdmobBannerAd();
    EXPECT_EQ(EventsOf("ad").size(), eventsBefore);  // no show, no load
    EXPECT_TRUE(ads.RemoveAds);
    EXPECT_TRUE(services::AdScreen::banners().empty());  // the banner went with the switch
}

TEST_F(AdsWaterfallTest, WithoutInternetAPlacementReturnsBeforeAnySlot) {
    AllReady();
    AdsManager& ads = MakeManager();
    Frames(2);
    engine::Platform::SetInternetReachable(false);
    const size_t eventsBefore = EventsOf("ad").size();
    ads.ShowGameOverAd();
    ads.ShowOtherAreasAd();
    EXPECT_EQ(EventsOf("ad").size(), eventsBefore);
    EXPECT_TRUE(ads.isLoadedQubixSimpleVideoAd);  // nothing was spent
}

TEST_F(AdsWaterfallTest, AnUnknownNetworkInASlotShowsNothingAndTheNextSlotIsTried) {
    services::AdControl::SetFill(services::AdNetwork::Qubix, services::AdKind::Interstitial,
                                 services::FillMode::Ready);
    AdsManager& ads = MakeManager([](AdsManager& m) {
        m.LevelOver = All(P::Qubix);
        m.LevelOver.FirstPriority = static_cast<P>(7);
    });
    Frames(2);
    ads.ShowGameOverAd();
    EXPECT_EQ(Logged("QZ AD Stuff : 2nd Priority Ad on Element was sucessfull"), 1);
}

TEST_F(AdsWaterfallTest, TheBannerComesUpAtItsPositionAndIsReplacedByEveryShowCall) {
    AllReady();
    AdsManager& ads = MakeManager();  // authored position 1: bottom
    Frames(2);
    EXPECT_TRUE(ads.AdmobBannerHasLoaded);
    ASSERT_EQ(services::AdScreen::banners().size(), 1u);
    EXPECT_EQ(services::AdScreen::banners()[0].position, 1);
    const auto first = ads.bannerView;
    ads.ShowAdmobBannerAd();
    EXPECT_NE(ads.bannerView, first);  // a fresh view is requested after every show
    ads.DestoryAdmobBannerAd();
    EXPECT_TRUE(ads.AdmobBannerHasLoaded);  // destroying does not touch the flag
}

TEST_F(AdsWaterfallTest, OneBannerAtATimeAndDestroyTakesItOff) {
    AllReady();
    AdsManager& ads = MakeManager();
    Frames(2);
    for (int i = 0; i < 3; ++i) {
        ads.ShowAdmobBannerAd();
        Frames(1);
    }
    // Each request replaced the view before it: one strip, the newest view's.
    ASSERT_EQ(services::AdScreen::banners().size(), 1u);
    EXPECT_TRUE(ads.bannerView->onScreen());
    ads.DestoryAdmobBannerAd();
    EXPECT_TRUE(services::AdScreen::banners().empty());
    // Asked again after a destroy, a fresh banner comes; nothing is shown from the old view.
    ads.ShowAdmobBannerAd();
    EXPECT_FALSE(LoggedContaining("Exception", "error"));
    Frames(1);
    EXPECT_EQ(services::AdScreen::banners().size(), 1u);
}

TEST_F(AdsWaterfallTest, ABannerThatFailsToLoadClearsItsFlag) {
    services::AdControl::SetFill(services::AdNetwork::Admob, services::AdKind::Banner,
                                 services::FillMode::Ready);
    AdsManager& ads = MakeManager();
    Frames(2);
    ASSERT_TRUE(ads.AdmobBannerHasLoaded);
    services::AdControl::SetFill(services::AdNetwork::Admob, services::AdKind::Banner,
                                 services::FillMode::Empty);
    ads.RequestAdmobBanner();
    Seconds(1.5);
    EXPECT_FALSE(ads.AdmobBannerHasLoaded);
}

}  // namespace
}  // namespace game::testing
