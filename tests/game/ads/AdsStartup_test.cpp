// Start-up of the ad manager: instance, identifiers, consent notice, links, dialogs,
// analytics, and its configuration file.

#include <fstream>

#include "engine/core/Time.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "services/AdColony.h"
#include "services/QubixAds.h"
#include "services/SocialSdk.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace game::testing {
namespace {

class AdsStartupTest : public AdsTest {};

// The later copy marks its own object for destruction as soon as it is made, and the instance must
// stay the first manager both before and after the frame that carries this out.
TEST_F(AdsStartupTest, TheFirstManagerIsTheInstanceAndALaterCopyRemovesItself) {
    AdsManager& first = MakeManager();
    AdsManager& second = MakeManager();
    EXPECT_EQ(AdsManager::Instance.get(), &first);
    // Checked before the frame runs, because the reference to the second manager must not be used
    // once its object is destroyed.
    EXPECT_TRUE(second.gameObject().isDestroyPending());
    Frames(1);
    EXPECT_EQ(AdsManager::Instance.get(), &first);
    EXPECT_TRUE(first.gameObject().keptAcrossLoads());
    EXPECT_TRUE(engine::Platform::screenNeverSleeps());
}

// Compares the working identifiers with the authored Android set, then holds the start-up loads to
// an exact sequence.
TEST_F(AdsStartupTest, NetworksStartInOrderWithTheAuthoredIdentifiers) {
    AdsManager& ads = MakeManager();
    Frames(1);
    EXPECT_EQ(ads.AdmobInterstitialId, ads.AndroidAdIds.AdmobInterstitalId);
    EXPECT_EQ(ads.FacebookInterstitalId, ads.AndroidAdIds.FacebookInterstitialId);
    EXPECT_EQ(ads.AdColonySimpleZone, ads.AndroidAdIds.AdColonySimpleZoneId);
    EXPECT_TRUE(services::QubixAds::isInitialized());
    EXPECT_FALSE(services::QubixAds::isTestMode());
    EXPECT_TRUE(services::AdColony::isConfigured());
    // The loads in the start-up order: banner, interstitial, rewarded, Qubix's two placements,
    // AdColony's two zones, Facebook's two.
    std::vector<std::string> order;
    // Every "ad" event is taken, whatever its action, so an extra, missing or swapped entry fails
    // the comparison, as does any event other than the nine loads.
    for (const auto& e : EventsOf("ad"))
        order.push_back(Field(e, "network").asString() + " " + Field(e, "kind").asString());
    const std::vector<std::string> want{
        "admob banner",       "admob interstitial",    "admob rewarded",
        "qubix interstitial", "qubix rewarded",        "adcolony interstitial",
        "adcolony rewarded",  "facebook interstitial", "facebook rewarded"};
    EXPECT_EQ(order, want);
    // The social SDK reports the session once it has initialised.
    Seconds(0.5);
    // Exact counts here also catch a session that is reported twice.
    EXPECT_EQ(Logged("facebook SDK Initialized"), 1);
    const auto appEvents = EventsOf("appevent");
    ASSERT_EQ(appEvents.size(), 1u);
    EXPECT_EQ(Field(appEvents[0], "name"), engine::EventValue("fb_mobile_activate_app"));
    EXPECT_EQ(Field(Field(appEvents[0], "params"), "fb_description"),
              engine::EventValue("Hollow House Session Started"));
    EXPECT_EQ(services::SocialSdk::activations(), 1);
}

// The preference is saved before the manager is made, because the manager reads it as it starts.
// Consent is withheld so that the notice has a reason to open.
TEST_F(AdsStartupTest, WithRemoveAdsSetNoNetworkStartsButTheNoticeStillShows) {
    GameConstants::SavePrefsData("removeAds", 1);
    AdsManager& ads = MakeManager({}, /*consent=*/false);
    Frames(30);
    EXPECT_EQ(AdEvents("", "", "load"), 0);
    EXPECT_FALSE(services::QubixAds::isInitialized());
    EXPECT_FALSE(services::SocialSdk::IsInitialized());
    EXPECT_TRUE(ads.RemoveAds);
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"Terms and Conditions"});
    // The first rewarded request finds nothing and says so; its slots start loads.
    ads.ShowRewardedAd();
    // The consent notice is still unanswered, so the list holds more than one dialog and the
    // newest is at the back.
    EXPECT_EQ(DialogTitles().back(), "Ad not available");
    EXPECT_GT(AdEvents("", "rewarded", "load"), 0);
}

TEST_F(AdsStartupTest, TestModeUsesThePublishedAdmobTestUnitsOnly) {
    AdsManager& ads = MakeManager([](AdsManager& m) { m.EnableTestMode = true; });
    Frames(1);
    EXPECT_EQ(ads.AdmobInterstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(ads.AdmobBannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(ads.AdmobRewardedId, "ca-app-pub-3940256099942544/5224354917");
    // The other networks keep their authored identifiers in test mode. Qubix is told through a
    // flag instead of by another identifier.
    EXPECT_EQ(ads.FacebookRewardedId, ads.AndroidAdIds.FacebookRewardedId);
    EXPECT_EQ(ads.AdColonyAppId, ads.AndroidAdIds.AdColonyAppId);
    EXPECT_TRUE(services::QubixAds::isTestMode());
}

// Trimming covers spaces, tabs and line breaks at both ends, so "  3581942\t" becomes "3581942".
// With IsAdColony false the three AdColony identifiers end up empty even though the file supplies
// them.
TEST_F(AdsStartupTest, IdentifiersAreTrimmedAndIsAdColonyFalseLeavesAdColonyOut) {
    AdsManager& ads = MakeManager([](AdsManager& m) {
        m.AndroidAdIds.QubixAdId = "  3581942\t";
        m.AndroidAdIds.FacebookRewardedId = "\n fb_rewarded ";
        m.IsAdColony = false;
    });
    Frames(1);
    EXPECT_EQ(ads.QubixAdId, "3581942");
    EXPECT_EQ(ads.FacebookRewardedId, "fb_rewarded");
    EXPECT_EQ(ads.AdColonyAppId, "");
    EXPECT_EQ(ads.AdColonySimpleZone, "");
    EXPECT_EQ(ads.AdColonyRewardedZone, "");
    EXPECT_FALSE(services::AdColony::isConfigured());
    ads.ShowOtherAreasAd();  // AdColony first: not requested either
    EXPECT_EQ(AdEvents("adcolony", "", ""), 0);
}

TEST_F(AdsStartupTest, LinksFollowTheBrandingTable) {
    struct Case {
        const char* appId;
        int developerPage;  // -1: none
        int privacyPage;
    };
    const Case cases[] = {
        {"com.vantoro.hollowhouse", 0, 0}, {"com.brisko.hollowhouse", 1, 1},
        {"com.xj.hollowhouse", 2, 2},      {"com.wyv.hollowhouse", 3, 3},
        {"com.corvel.hollowhouse", -1, 4}, {"com.brisko.xj.game", 1, 1},  // not "com.xj.": Brisko
        {"com.xj.brisko.game", 2, 2},                                     // contains "com.xj." only
        {"org.com.brisko.hollow", 1, 1},    // a substring test, not a prefix test
        {"com.brisko.com.xj.both", 1, 1},   // the first test wins
        {"com.tazel.hollowhouse", -1, -1},  // a splash brand without links
        {"net.example.unbranded", -1, -1},
    };
    for (const Case& c : cases) {
        // The application identifier has to be set before the manager is made: the links are
        // expected right after MakeManager, with no frame run in between.
        engine::Platform::Configure(c.appId, "1.0");
        AdsManager& ads = MakeManager();
        // The page numbers index the manager's own link tables. For "com.corvel.hollowhouse" the
        // developer page is -1 and the privacy page 4, so the first link must be empty and the
        // second must equal PrivacyLinks[4].
        EXPECT_EQ(ads.MoreAppsLink, c.developerPage < 0 ? "" : ads.MoreAppsLinks[c.developerPage])
            << c.appId;
        EXPECT_EQ(ads.PrivacyPolicyLink, c.privacyPage < 0 ? "" : ads.PrivacyLinks[c.privacyPage])
            << c.appId;
        EXPECT_EQ(ads.PrivacyPolicy(), ads.PrivacyPolicyLink);
        // The old manager must be gone before the next case. Otherwise the new one would be a
        // later copy and remove itself.
        engine::Destroy(ads.gameObject());
        Frames(1);
    }
}

TEST_F(AdsStartupTest, TheDeveloperPagesAreStorePagesAndMoreAppsOpensTheBrandsOne) {
    AdsManager& ads = MakeManager();
    for (const auto& link : ads.MoreAppsLinks) {
        EXPECT_NE(link.find("/store/apps/developer?id="), std::string::npos) << link;
        // rfind with position 0 looks only at the start, so this is a prefix test: the link must
        // begin with the store address, not merely contain it.
        EXPECT_EQ(link.rfind(ads.StoreBaseAddress, 0), 0u) << link;
    }
    EXPECT_NE(ads.MoreAppsLinks[0].find("&hl=en"), std::string::npos);
    ads.OpenMoreApps();
    const auto urls = EventsOf("url");
    ASSERT_EQ(urls.size(), 1u);
    // The fixture's application identifier belongs to the first brand, hence entry 0.
    EXPECT_EQ(Field(urls[0], "url"), engine::EventValue(ads.MoreAppsLinks[0]));
}

// Follows one notice from unanswered to accepted, checking at each step the stored preference, the
// string given to AdColony and the flag on the Admob request.
TEST_F(AdsStartupTest, TheConsentNoticeAsksUntilOkAndTellsTheNetworks) {
    AdsManager& ads = MakeManager({}, /*consent=*/false);
    ASSERT_EQ(DialogTitles(), std::vector<std::string>{"Terms and Conditions"});
    const auto& notice = engine::DialogKit::open().back();
    EXPECT_EQ(notice.message,
              "Hollow House is a free to play game. This product is subject to our terms of "
              "services and privacy policy. Press ok to accept the terms and conditions and "
              "priavcy policy");
    ASSERT_EQ(notice.buttons.size(), 2u);
    EXPECT_EQ(notice.buttons[0].label, "Ok");
    EXPECT_EQ(notice.buttons[1].label, "Terms and Conditions");
    Frames(1);  // the networks start without waiting for the answer, told there is no consent
    EXPECT_EQ(services::AdColony::appOptions().gdprConsentString, "0");
    EXPECT_FALSE(ads.HasConsent());
    EXPECT_TRUE(ads.InterstitialRequest.nonPersonalised());

    engine::DialogKit::Answer("Terms and Conditions");  // opens the page, stores nothing
    ASSERT_EQ(EventsOf("url").size(), 1u);
    EXPECT_EQ(Field(EventsOf("url")[0], "url"), engine::EventValue(ads.PrivacyPolicyLink));
    // Reading the terms is not an answer: the preference stays 0, which is why the notice can be
    // shown again below.
    EXPECT_EQ(engine_->prefs().GetInt("consetGDPR", 0), 0);
    ads.ShowConsetDialoug();  // as at the next launch
    engine::DialogKit::Answer("Ok");
    EXPECT_EQ(engine_->prefs().GetInt("consetGDPR", 0), 1);
    // The answer reaches AdColony at once, changing its string from "0" to "1" without a restart.
    EXPECT_EQ(services::AdColony::appOptions().gdprConsentString, "1");
    // The request built at start-up carried no consent, so a new one is made before the flag is
    // checked again.
    ads.RequestAdmobInterstitialAd();
    EXPECT_FALSE(ads.InterstitialRequest.nonPersonalised());
    // With consent stored, the same call opens nothing.
    ads.ShowConsetDialoug();
    EXPECT_TRUE(DialogTitles().empty());
}

// DisplayExitDialoug is set while the dialog is open, and the second call then adds no dialog.
// Both "No" and a dismissal must clear it, or the menu could not be opened again.
TEST_F(AdsStartupTest, TheExitDialogOpensOnceUntilAnsweredOrDismissed) {
    AdsManager& ads = MakeManager();
    Frames(1);
    ads.ShowExitMenu();
    ads.ShowExitMenu();
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"Exit Game"});
    EXPECT_TRUE(ads.DisplayExitDialoug);
    engine::DialogKit::Answer("No");
    EXPECT_FALSE(ads.DisplayExitDialoug);
    ads.ShowExitMenu();
    ASSERT_EQ(DialogTitles(), std::vector<std::string>{"Exit Game"});
    engine::DialogKit::Dismiss();  // a tap outside counts as "No"
    EXPECT_FALSE(ads.DisplayExitDialoug);
    ads.ShowExitMenu();
    engine::DialogKit::Answer("Yes");
    EXPECT_TRUE(engine::Platform::quitRequested());
}

TEST_F(AdsStartupTest, TheRateDialogOpensTheStoresDetailsPage) {
    AdsManager& ads = MakeManager();
    ads.ShowRateDialoug();
    ASSERT_EQ(DialogTitles(), std::vector<std::string>{"Rate Us"});
    engine::DialogKit::Answer("Sure");
    ASSERT_EQ(EventsOf("url").size(), 1u);
    // The address is the configured store base, the details path and the application identifier
    // joined together.
    EXPECT_EQ(Field(EventsOf("url")[0], "url"),
              engine::EventValue(ads.StoreBaseAddress +
                                 "/store/apps/details?id=com.vantoro.hollowhouse"));
    ads.ShowRateDialoug();
    engine::DialogKit::Dismiss();
    // Dismissing the rate dialog only logs a line. It leaves no dialog open, so the next check
    // sees a single title.
    EXPECT_EQ(Logged("dismiss listener"), 1);
    ads.NoInternetConnection();
    EXPECT_EQ(DialogTitles(), std::vector<std::string>{"Request Timed Out"});
}

// Two rules are held here: the identifier is percent-encoded inside the link, and an address from
// the configuration is opened only if its scheme is allowed.
TEST_F(AdsStartupTest, TheRateLinkEncodesTheIdentifierAndConfigurationCannotWidenTheLinks) {
    // An identifier from the launch options with query characters in it stays one value.
    engine::Platform::Configure("com.vantoro.x&id=evil#frag", "1.0");
    AdsManager& ads = MakeManager(
        [](AdsManager& m) {
            // The tweak runs after ads.json has been loaded, so these values replace the ones from
            // the file.
            m.StoreBaseAddress = "file:///etc";
            m.PrivacyPageLinks[0] = "file:///etc/passwd";
        },
        /*consent=*/false);
    EXPECT_TRUE(LoggedContaining("file:///etc", "warning"));
    EXPECT_FALSE(engine::Platform::IsUrlAllowed("file:///etc/passwd"));
    ads.ShowRateDialoug();
    engine::DialogKit::Answer("Sure");  // refused: not a scheme links may use
    EXPECT_TRUE(EventsOf("url").empty());
    // The rate dialog is closed by now, so this answer goes to the consent notice that has been
    // open since the start.
    engine::DialogKit::Answer("Terms and Conditions");  // the consent notice's privacy link
    EXPECT_TRUE(EventsOf("url").empty());

    // The base address is assigned directly on the running manager and the next dialog uses it, so
    // it is not fixed at start-up.
    ads.StoreBaseAddress = "https://apps.quaystore.example";
    ads.ShowRateDialoug();
    engine::DialogKit::Answer("Sure");
    ASSERT_EQ(EventsOf("url").size(), 1u);
    // The three reserved characters are encoded: "&" as %26, "=" as %3D and "#" as %23. The store
    // therefore sees one id value rather than a second parameter and a fragment.
    EXPECT_EQ(Field(EventsOf("url")[0], "url"),
              engine::EventValue("https://apps.quaystore.example/store/apps/"
                                 "details?id=com.vantoro.x%26id%3Devil%23frag"));
}

TEST_F(AdsStartupTest, AnalyticsNeedTheInternetWhileAppEventsDoNot) {
    AdsManager& ads = MakeManager();
    // Lets the social SDK finish and report its session event first, so that event is app[0] in
    // the checks below.
    Seconds(0.5);
    engine::Platform::SetInternetReachable(false);
    ads.QubixLogs("User Completed Level: 3");
    ads.LogFacebookAnalytics("Level:3", "Completed by user");
    EXPECT_TRUE(EventsOf("analytics").empty());
    engine::Platform::SetInternetReachable(true);
    ads.QubixLogs("User Failed Level: 4");
    ads.QubixLogs("Coins", "earned", 250);
    const auto analytics = EventsOf("analytics");
    // The call made offline is dropped rather than queued: only the two calls made after the
    // connection returned are found.
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(Field(analytics[0], "name"), engine::EventValue("User Failed Level: 4"));
    // In the form with three arguments, the second becomes the parameter's key and the third its
    // value.
    EXPECT_EQ(Field(Field(analytics[1], "params"), "earned"), engine::EventValue(250));
    const auto app = EventsOf("appevent");
    ASSERT_EQ(app.size(), 2u);  // the session event, then the level
    // This event was logged while the internet was off and is recorded all the same.
    EXPECT_EQ(Field(app[1], "name"), engine::EventValue("Level:3"));
    EXPECT_EQ(Field(Field(app[1], "params"), "fb_description"),
              engine::EventValue("Completed by user"));
}

TEST_F(AdsStartupTest, AFailedSocialSdkIsLoggedOnceAndHidingTheGameStopsItsClock) {
    // The switch belongs to the service, so it has to be set before the manager starts the SDK.
    services::SocialSdk::SetInitFails(true);
    MakeManager();
    Seconds(1);
    EXPECT_EQ(Logged("Failed to Initialize the Facebook SDK"), 1);
    services::SocialSdk::SetInitFails(false);
    // A second start is not made by the manager: the failure is final for the run.
    Seconds(1);
    EXPECT_EQ(Logged("Failed to Initialize the Facebook SDK"), 1);
    services::SocialSdk::SimulateVisibility(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    services::SocialSdk::SimulateVisibility(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// --- the configuration file ---

class AdsConfigTest : public AdsTest {
  protected:
    // Returns the message of the first error logged since the events were last cleared, or an
    // empty string. Tests use the empty result as proof that no error was logged.
    std::string ErrorLine() const {
        for (const auto& e : EventsOf("log"))
            if (Field(e, "level") == engine::EventValue("error")) return Field(e, "msg").asString();
        return {};
    }
};

// Pins the shipped ads.json to fixed values, so a change to its lists or flags needs the same
// change here. No frame is needed, since the file is read while the manager is being made.
TEST_F(AdsConfigTest, TheGamesFileHoldsTheAuthoredLists) {
    AdsManager& ads = MakeManager();
    using P = AdsDisplayProperties::AdPriority;
    using R = RewardedAds::AdPriority;
    EXPECT_TRUE(ads.ConfigurationLoaded);
    EXPECT_TRUE(ads.IsAdColony);
    EXPECT_FALSE(ads.EnableTestMode);
    EXPECT_EQ(ads.GeneralAdmobBannerAdPostion, 1);
    const AdsDisplayProperties levelOver{P::Admob, P::Qubix, P::Facebook, P::AdColony, P::Admob};
    EXPECT_EQ(ads.LevelOver.FirstPriority, levelOver.FirstPriority);
    EXPECT_EQ(ads.LevelOver.FifthPriority, P::Admob);
    EXPECT_EQ(ads.LevelPause.FirstPriority, P::Qubix);
    EXPECT_EQ(ads.BackToMenu.FirstPriority, P::Facebook);
    EXPECT_EQ(ads.OtherAreas.FirstPriority, P::AdColony);
    EXPECT_EQ(ads.OtherAreas.SecondPriority, P::Admob);
    EXPECT_EQ(ads.rewardedAds.FirstPriority, R::Qubix);
    EXPECT_EQ(ads.rewardedAds.SecondPriority, R::AdColony);
    EXPECT_EQ(ads.rewardedAds.ThirdPriority, R::Facebook);
    EXPECT_EQ(ads.rewardedAds.ForuthPriority, R::Admob);
    EXPECT_EQ(ads.rewardedAds.FifthPriority, R::Qubix);
    EXPECT_TRUE(ErrorLine().empty());
}

// MakeManager loads the good file first and the tweak then parses the bad text over it. The parser
// must therefore turn a loaded configuration back to not loaded, not just leave a flag unset.
TEST_F(AdsConfigTest, BadFilesTurnAdvertisingOffWithOneErrorNamingTheLine) {
    struct Case {
        const char* text;
        const char* where;   // "ads.json:LINE"
        const char* reason;  // part of the message
    };
    const Case cases[] = {
        {"{\n  \"IsAdColony\": true,\n  \"EnableTestMode\" false\n}", "test.json:3",
         "syntax error"},
        {"{\n  \"AppleStoreAppId\": \"1\",\n  \"IsAdColony\": \"yes\"\n}", "test.json:3",
         "\"IsAdColony\" must be true or false"},
        {"{\n  \"AppleStoreAppId\": \"1\"\n}", "test.json:1", "missing \"IsAdColony\""},
        {"[1, 2]", "test.json:1", "must be a JSON object"},
    };
    for (const Case& c : cases) {
        // Without this, ErrorLine would return the first case's error in every later case.
        events_.clear();
        AdsManager& ads =
            MakeManager([&](AdsManager& m) { AdsConfigFile::Parse(c.text, "test.json", m); });
        const std::string error = ErrorLine();
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(ads.ConfigurationLoaded);
        EXPECT_TRUE(ads.AreAdsRemoved());
        Frames(1);
        EXPECT_EQ(AdEvents("", "", "load"), 0);  // no network starts
        ads.ShowGameOverAd();                    // and nothing breaks
        engine::Destroy(ads.gameObject());
        // Clears the instance so that the next case's manager is taken as the first one and not as
        // a later copy.
        AdsManager::Instance.reset();
        Frames(1);
    }
}

TEST_F(AdsConfigTest, AMissingFileIsNamedAndTheGameGoesOn) {
    AdsManager& ads =
        MakeManager([](AdsManager& m) { AdsConfigFile::Load("/nonexistent/ads.json", m); });
    EXPECT_NE(ErrorLine().find("/nonexistent/ads.json"), std::string::npos);
    EXPECT_FALSE(ads.ConfigurationLoaded);
    Frames(2);
    // Three empty filters match every "ad" event, so zero means no network did anything at all.
    EXPECT_EQ(AdEvents("", "", ""), 0);
}

TEST_F(AdsConfigTest, AnUnknownNetworkNameIsWarnedOnceAndItsSlotShowsNothing) {
    std::ifstream in(AdsConfigFile::DefaultPath());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"LevelOver\": [\"Admob\"";
    const size_t at = text.find(from);
    // The replacement below needs a valid position, so a reworded ads.json stops the test here
    // with a clear failure.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"LevelOver\": [\"Unity\"");
    // 22 is the length of the text searched for, quotes and bracket included, so the two must be
    // changed together.
    text.replace(text.find("\"LevelPause\": [\"Qubix\""), 22, "\"LevelPause\": [\"Unity\"");
    AdsManager& ads =
        MakeManager([&](AdsManager& m) { AdsConfigFile::Parse(text, "ads.json", m); });
    EXPECT_TRUE(ads.ConfigurationLoaded);
    int warnings = 0;
    for (const auto& w : Warnings())
        if (w.find("unknown ad network 'Unity'") != std::string::npos) ++warnings;
    // Two slots now name the unknown network, yet one warning is expected: it is given once per
    // name, not once per slot.
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(ads.DisplayFirstPriortyAd(ads.LevelOver));
    // No frame has run yet, so the start-up loads that come with the first frame cannot be mixed
    // into this count.
    EXPECT_EQ(AdEvents("", "", "load"), 0);  // the slot tried no network
}

}  // namespace
}  // namespace game::testing
