// The ad network stand-ins, as the game sees them: loads fill on the steered schedule, shows
// take the screen and end as automation chose, misuse of spent objects is refused.

#include <gtest/gtest.h>

#include <memory>

#include "engine/automation/Automation.h"
#include "engine/automation/UIAutomation.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/AdColony.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/BannerView.h"
#include "services/FacebookRewardedVideoAd.h"
#include "services/InterstitialAd.h"
#include "services/QubixAds.h"
#include "services/RewardBasedVideoAd.h"
#include "services/ServiceClock.h"
#include "services/Services.h"
#include "support/EventCapture.h"
#include "support/GrammarCases.h"

namespace services {
namespace {

class StandInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        Services::RegisterReset();  // the engine's construction and destruction reset them
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
        Services::RegisterAutomation();
    }
    // Destroying the engine also resets the services, so a fill mode steered in one test does not
    // reach the next. The command test below depends on this when it expects an untouched setting
    // to be Auto.
    void TearDown() override { engine_.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }
    engine::CommandResult Ads(std::vector<std::string> args) {
        // The lookup result is used unchecked, so the command must be registered first, which
        // SetUp does.
        return (*engine::Automation::FindCommand("ads"))(args);
    }
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(StandInTest, LoadsFillAsSteered) {
    struct Case {
        FillMode mode;
        int framesToAnswer;  // -1: never within the test
        bool filled;
    };
    // The delay is in seconds and the engine runs 60 frames a second, so the product below is the
    // frame of the answer. A delay of 0.5 would give frame 30.
    const double delay = AdControl::FillDelay(AdNetwork::Admob);
    const Case cases[] = {
        {FillMode::Ready, 1, true},
        {FillMode::Auto, static_cast<int>(delay * 60), true},
        {FillMode::Empty, static_cast<int>(delay * 60), false},
    };
    for (const Case& c : cases) {
        AdControl::SetFill(AdNetwork::Admob, AdKind::Interstitial, c.mode);
        // A new ad for each case, so a load from the case before cannot make IsLoaded true.
        auto ad = std::make_shared<InterstitialAd>("unit");
        int loaded = 0, failed = 0;
        ad->OnAdLoaded = [&] { ++loaded; };
        ad->OnAdFailedToLoad = [&](const std::string&) { ++failed; };
        ad->LoadAd({});
        // Checks both sides of the boundary. Ready has 1 frame to answer, so this runs none and
        // the next frame must bring the answer; with 30 frames, 29 must pass in silence and the
        // 30th must answer.
        Frames(c.framesToAnswer - 1);
        EXPECT_EQ(loaded + failed, 0) << static_cast<int>(c.mode);
        Frames(1);
        EXPECT_EQ(loaded, c.filled ? 1 : 0) << static_cast<int>(c.mode);
        EXPECT_EQ(failed, c.filled ? 0 : 1) << static_cast<int>(c.mode);
        EXPECT_EQ(ad->IsLoaded(), c.filled);
    }
}

TEST_F(StandInTest, AnEmptyUnitNeverLoadsAndADroppedAdNeverAnswers) {
    AdControl::SetFill(AdNetwork::Admob, AdKind::Interstitial, FillMode::Ready);
    auto ad = std::make_shared<InterstitialAd>("");
    bool loaded = false;
    ad->OnAdLoaded = [&] { loaded = true; };
    ad->LoadAd({});
    auto dropped = std::make_shared<InterstitialAd>("unit");
    bool droppedAnswered = false;
    dropped->OnAdLoaded = [&] { droppedAnswered = true; };
    dropped->LoadAd({});
    // Drops the only owner while its load is still waiting. The waiting load must neither keep the
    // ad alive nor call its handler.
    dropped.reset();
    Frames(5);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(droppedAnswered);
    // Shows that nothing is still queued, so the silence above is final and not just an answer
    // that is late.
    EXPECT_EQ(ServiceClock::pendingCount(), 0u);
}

TEST_F(StandInTest, QubixKeepsTryingWhileEmptyAndReloadsAfterAShow) {
    // Keeps ready and finish notices in order, so the checks below compare whole lists and would
    // also catch a repeated notice.
    struct Listener : QubixListener {
        std::vector<std::string> ready, started;
        std::vector<QubixShowResult> finished;
        void OnQubixAdsReady(const std::string& p) override { ready.push_back(p); }
        void OnQubixAdsDidError(const std::string&) override {}
        void OnQubixAdsDidStart(const std::string& p) override { started.push_back(p); }
        void OnQubixAdsDidFinish(const std::string&, QubixShowResult r) override {
            finished.push_back(r);
        }
    } listener;
    // Set before Initialize, because that call starts the loading by itself. The rewarded kind is
    // left alone and fills as usual.
    AdControl::SetFill(AdNetwork::Qubix, AdKind::Interstitial, FillMode::Empty);
    QubixAds::AddListener(listener);
    QubixAds::Initialize("3581942", false);
    // 600 frames are ten seconds of game time. The rewarded placement must report ready exactly
    // once in that time, and the empty one not at all.
    Frames(600);
    EXPECT_EQ(listener.ready, std::vector<std::string>{"rewardedVideo"});
    ASSERT_TRUE(Ads({"qubix", "interstitial", "ready"}).ok);
    Frames(1);
    EXPECT_TRUE(QubixAds::IsReady("video"));
    // Must come before Show, which uses up the chosen outcome.
    AdControl::SetNextOutcome(ShowOutcome::Skipped);
    QubixAds::Show("video");
    EXPECT_FALSE(QubixAds::IsReady("video"));
    // Turns the length of a skipped show into frames and adds two, so that the show ends and the
    // reload that follows is done. A length of 3 s would give 182 frames.
    Frames(static_cast<int>(AdScreen::Length(ShowOutcome::Skipped) * 60) + 2);
    EXPECT_EQ(listener.finished, std::vector<QubixShowResult>{QubixShowResult::Skipped});
    EXPECT_TRUE(QubixAds::IsReady("video"));  // loaded again by itself
    // The listener is a local registered by reference, so it has to be taken off before it goes
    // out of scope.
    QubixAds::RemoveListener(listener);
}

TEST_F(StandInTest, TheChosenOutcomeAppliesToOneShowOnly) {
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    auto ad = std::make_shared<FacebookRewardedVideoAd>("placement");
    // Callbacks are recorded in the order they arrive, so the test checks their sequence as well
    // as their presence.
    std::vector<std::string> calls;
    ad->RewardedVideoAdDidSucceed = [&] { calls.push_back("succeed"); };
    ad->RewardedVideoAdDidFail = [&] { calls.push_back("fail"); };
    ad->RewardedVideoAdDidClose = [&] { calls.push_back("close"); };
    ad->RewardedVideoAdActivityDestroyed = [&] { calls.push_back("destroyed"); };
    // Chosen once, before the loop, so it covers only the first pass. That show must end with
    // "destroyed" alone; the second falls back to a completed one and gives "succeed close".
    ASSERT_TRUE(Ads({"outcome", "failed"}).ok);
    for (const char* expected : {"destroyed", "succeed close"}) {
        // The same ad object is loaded again in the second pass, so the record must start empty
        // each time.
        calls.clear();
        ad->LoadAd();
        Frames(1);
        ASSERT_TRUE(ad->Show());
        EXPECT_TRUE(AdScreen::showing());
        // Six seconds, enough for the show to run to its end.
        Frames(6 * 60);
        EXPECT_FALSE(AdScreen::showing());
        std::string got;
        for (const auto& c : calls) got += (got.empty() ? "" : " ") + c;
        EXPECT_EQ(got, expected);
    }
}

TEST_F(StandInTest, AFullScreenAdTakesTheWholeScreenAloneAndHoldsTheGameBehindIt) {
    // Three networks with two kinds each makes six settings, all Ready, so every ad loaded below
    // is there after the two frames that follow.
    for (AdNetwork n : {AdNetwork::Admob, AdNetwork::Qubix, AdNetwork::Facebook})
        for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded})
            AdControl::SetFill(n, k, FillMode::Ready);
    // A button of the game's, and a script-like counter that must hold while the ad is up.
    auto& canvas = engine::CreateGameObject("GameCanvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto& under = engine::CreateGameObject("UnderBtn", &canvas.transform());
    // Placed at the middle of the canvas, where a card over the whole screen must cover it.
    under.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    under.AddComponent<engine::Image>();
    int taps = 0;
    under.AddComponent<engine::Button>().onClick.Add([&] { ++taps; });
    // The click helper uses the command it finds without a check, so the command has to be
    // registered before the first click.
    engine::UIAutomation::Register();
    const auto click = [](const std::string& path) {
        return (*engine::Automation::FindCommand("click"))({path});
    };

    auto video = std::make_shared<RewardBasedVideoAd>();
    int rewards = 0, closes = 0;
    video->OnAdRewarded.Subscribe([&](const Reward&) { ++rewards; });
    video->OnAdClosed.Subscribe([&] { ++closes; });
    video->LoadAd({}, "unit");
    auto interstitial = std::make_shared<InterstitialAd>("unit");
    interstitial->LoadAd({});
    QubixAds::Initialize("game", false);
    auto facebook = std::make_shared<FacebookRewardedVideoAd>("placement");
    facebook->LoadAd();
    Frames(2);
    // Proves that the button takes taps before any ad is up, so the refusal after Show can only
    // come from the card. It also brings `taps` to 1, the value it must keep while covered.
    ASSERT_TRUE(click("UnderBtn").ok);
    ASSERT_TRUE(video->Show());
    // The card is there at once, headless too, and takes the tap that follows.
    const auto covered = click("UnderBtn");
    EXPECT_FALSE(covered.ok);
    EXPECT_NE(covered.error.find("covered by"), std::string::npos) << covered.error;
    EXPECT_EQ(taps, 1);
    // The game is held through the engine's paused state, which ends again once the ad is closed.
    EXPECT_TRUE(engine_->activityPaused());
    std::string error;
    EXPECT_EQ((*engine::Automation::FindQuery("ads-showing"))("", error).ToJson(),
              R"([{"network":"admob","kind":"rewarded"}])");

    // One at a time: every other network's show fails and keeps what it had loaded.
    EXPECT_FALSE(interstitial->Show());
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_FALSE(QubixAds::Show(QubixAds::kVideo));
    EXPECT_TRUE(QubixAds::IsReady(QubixAds::kVideo));
    EXPECT_FALSE(facebook->Show());
    EXPECT_TRUE(facebook->loaded());
    EXPECT_EQ(AdScreen::fullScreen().size(), 1u);

    // The player closes it early: it ends as closed, pays nothing, and the game goes on.
    Frames(2);
    // Closing works within the click itself: the screen is free, the engine resumes and the close
    // handler has run before another frame. Only the card's objects need one more frame to go.
    ASSERT_TRUE(click("AdCard/CloseBtn").ok);
    EXPECT_FALSE(AdScreen::showing());
    EXPECT_FALSE(engine_->activityPaused());
    EXPECT_EQ(closes, 1);
    Frames(1);
    EXPECT_TRUE(engine::Automation::FindAll("AdCard").empty());
    EXPECT_TRUE(click("UnderBtn").ok);
    Frames(6 * 60);  // the planned end never comes
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0);
    // The ad refused earlier now shows, so the refusal did not use it up and the screen is really
    // free.
    EXPECT_TRUE(interstitial->Show());
}

// A spent ad used again is refused as a result the caller sees, with a warning, and nothing
// loads or shows: no exception runs through the frame.
TEST_F(StandInTest, ASpentAdUsedAgainIsRefusedWithAWarning) {
    // Must exist before the refused calls, since the warnings and ad events are read from what it
    // records.
    support::EventCapture events;
    // With both fills set to Ready, a load that slipped through would be complete within the two
    // frames below, so the checks after them would notice it.
    AdControl::SetFill(AdNetwork::Admob, AdKind::Interstitial, FillMode::Ready);
    AdControl::SetFill(AdNetwork::Facebook, AdKind::Rewarded, FillMode::Ready);
    auto video = std::make_shared<FacebookRewardedVideoAd>("placement");
    video->Dispose();
    auto interstitial = std::make_shared<InterstitialAd>("unit");
    interstitial->Destroy();
    // These four calls give one warning each, in this order. That is why warnings[0] below is the
    // video's LoadAd and warnings[3] the interstitial's Show.
    EXPECT_FALSE(video->LoadAd());
    EXPECT_FALSE(video->Show());
    EXPECT_FALSE(interstitial->LoadAd({}));
    EXPECT_FALSE(interstitial->Show());
    Frames(2);
    EXPECT_FALSE(video->loaded());
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(AdScreen::showing());
    for (const std::string& line : events.lines())
        EXPECT_EQ(line.find("\"ev\":\"ad\""), std::string::npos) << line;
    const auto warnings = events.LogMessages("warning");
    // Stops the test on a wrong count, because the next lines index into the list.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("LoadAd on a disposed rewarded video"), std::string::npos);
    EXPECT_NE(warnings[3].find("Show on a destroyed interstitial"), std::string::npos);
}

TEST_F(StandInTest, ABannerStripGoesWhenItsViewIsDestroyedOrDropped) {
    AdControl::SetFill(AdNetwork::Admob, AdKind::Banner, FillMode::Ready);
    auto view = std::make_shared<BannerView>("unit", AdSize::Banner, 1);
    view->LoadAd({});
    Frames(1);
    // Must stop the test when no strip is there, as the next line reads the first entry.
    ASSERT_EQ(AdScreen::banners().size(), 1u);
    EXPECT_EQ(AdScreen::banners()[0].position, 1);
    EXPECT_EQ(engine::Automation::FindAll("AdBanner").size(), 1u);  // headless too
    view->Destroy();
    // The strip leaves the list within Destroy itself, with no frame in between, and the Show that
    // follows must not bring it back.
    EXPECT_TRUE(AdScreen::banners().empty());
    EXPECT_FALSE(view->Show());
    EXPECT_TRUE(AdScreen::banners().empty());
    // Hiding a destroyed view has no result to check; the call only has to return without harm to
    // the test.
    view->Hide();

    auto dropped = std::make_shared<BannerView>("unit", AdSize::Banner, 0);
    dropped->LoadAd({});
    Frames(1);
    ASSERT_EQ(AdScreen::banners().size(), 1u);
    // Letting go of the last reference must clear the strip just as Destroy does. The list is
    // empty at once, while the banner's object is looked for only after another frame.
    dropped.reset();
    EXPECT_TRUE(AdScreen::banners().empty());
    Frames(1);
    EXPECT_TRUE(engine::Automation::FindAll("AdBanner").empty());
}

TEST_F(StandInTest, AdColonyAnswersOnlyOnceConfiguredAndGrantsRewardsForItsRewardedZone) {
    int delivered = 0, rewards = 0;
    std::shared_ptr<AdColonyInterstitial> last;
    // Keeps the ad that was delivered last, since the request call itself does not hand it back.
    AdColony::OnRequestInterstitial.Subscribe([&](const std::shared_ptr<AdColonyInterstitial>& a) {
        ++delivered;
        last = a;
    });
    AdColony::OnRewardGranted.Subscribe(
        [&](const std::string&, bool, const std::string&, int) { ++rewards; });
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Interstitial, FillMode::Ready);
    AdControl::SetFill(AdNetwork::AdColony, AdKind::Rewarded, FillMode::Ready);
    // Asked before Configure, so it must go unanswered. It must not be kept for later either: the
    // count is still expected to be 1 after the next requests, not 2.
    AdColony::RequestInterstitialAd("zone-simple", nullptr);
    Frames(2);
    EXPECT_EQ(delivered, 0);
    AdColony::Configure("app", {}, {"zone-simple", "zone-rewarded"});
    AdColony::RequestInterstitialAd("zone-simple", nullptr);
    // This zone is not among the configured ones, so of the two requests only the one for
    // "zone-simple" may deliver.
    AdColony::RequestInterstitialAd("zone-unknown", nullptr);
    Frames(1);
    ASSERT_EQ(delivered, 1);
    EXPECT_TRUE(AdColony::ShowAd(last));
    Frames(6 * 60);
    // A full show in the simple zone pays nothing. The rewarded zone then brings the count to 1,
    // so the reward depends on the zone and not on the show alone.
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(AdColony::ShowAd(last));  // spent: an ad shows once
    AdColony::RequestInterstitialAd("zone-rewarded", nullptr);
    Frames(1);
    // `last` now holds the new ad from the rewarded zone, not the spent one refused above.
    EXPECT_TRUE(AdColony::ShowAd(last));
    Frames(6 * 60);
    EXPECT_EQ(rewards, 1);

    // An ad left unshown expires, tells so once, and cannot be shown any more.
    int expiring = 0;
    AdColony::OnExpiring.Subscribe(
        [&](const std::shared_ptr<AdColonyInterstitial>&) { ++expiring; });
    AdColony::RequestInterstitialAd("zone-simple", nullptr);
    Frames(1);
    // Holds the ad under its own name, so the checks below stay with this one even if another
    // delivery replaced `last`.
    const auto waiting = last;
    // Runs one frame past the expiry time while the ad is never shown.
    Frames(static_cast<int>(AdColony::kExpirySeconds * 60) + 1);
    EXPECT_EQ(expiring, 1);
    EXPECT_TRUE(waiting->expired());
    EXPECT_FALSE(AdColony::ShowAd(waiting));
    EXPECT_FALSE(AdScreen::showing());
}

TEST_F(StandInTest, ANotificationThatThrowsIsLoggedAndTheOthersStillRun) {
    bool secondRan = false;
    // Both are due at once and the throwing one is queued first. The exception must be caught
    // around each callback, or the second would be lost with it.
    ServiceClock::After(0, [] { throw std::runtime_error("boom"); });
    ServiceClock::After(0, [&] { secondRan = true; });
    Frames(1);
    EXPECT_TRUE(secondRan);
}

TEST_F(StandInTest, TheAdsCommandRejectsWhatItDoesNotKnow) {
    EXPECT_TRUE(Ads({"admob", "banner", "empty"}).ok);
    EXPECT_EQ(AdControl::fill(AdNetwork::Admob, AdKind::Banner), FillMode::Empty);
    EXPECT_TRUE(Ads({"all", "interstitial", "ready"}).ok);
    for (AdNetwork n :
         {AdNetwork::Admob, AdNetwork::Qubix, AdNetwork::Facebook, AdNetwork::AdColony})
        EXPECT_EQ(AdControl::fill(n, AdKind::Interstitial), FillMode::Ready);
    // "all" covers every network but only the kind it names, so the rewarded setting is still at
    // its default.
    EXPECT_EQ(AdControl::fill(AdNetwork::Qubix, AdKind::Rewarded), FillMode::Auto);
    // Each of these four has one wrong word, in turn the network, the kind, the state and the
    // outcome, so each check is tested alone.
    EXPECT_FALSE(Ads({"unity", "banner", "empty"}).ok);
    EXPECT_FALSE(Ads({"admob", "video", "empty"}).ok);
    EXPECT_FALSE(Ads({"admob", "banner", "full"}).ok);
    EXPECT_FALSE(Ads({"outcome", "watched"}).ok);
}

// `ads` in a script: every network, kind, state and outcome of the stand-ins parses, and an
// unknown one is refused with its line before the run starts.
TEST(AdsGrammarTest, AdsLinesParseAndUnknownNamesAreRefused) {
    // The names must be registered before the parser can know them. No engine is needed, as the
    // lines are only parsed and never run.
    Services::RegisterAutomation();
    support::ExpectEveryLineParses({
        "ads admob interstitial ready",
        "ads qubix rewarded empty",
        "ads facebook banner auto",
        "ads adcolony interstitial ready",
        "ads all interstitial empty",
        "ads outcome completed",
        "ads outcome closed",
    });
    // Each entry holds the script, the line to blame and a part of the expected message.
    support::ExpectEveryScriptRefused({
        {"ads admob video ready", 1, "unknown ad kind"},
        {"ads mopub interstitial ready", 1, "unknown ad network"},
        {"ads admob banner sometimes", 1, "unknown ad state"},
        {"ads outcome great", 1, "completed, skipped, failed or closed"},
    });
}

}  // namespace
}  // namespace services
