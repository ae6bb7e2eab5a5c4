/*
 * Runs the game's advertising over four ad networks. Awake claims the singleton and asks for
 * consent; Start picks and trims the identifiers, then starts the networks and requests the first
 * ads, unless ads are off. Callbacks from the networks record which ads are ready, and a show call
 * walks a five-slot priority list until one network puts an ad up, asking for replacements on the
 * way. A rewarded show also remembers its request number and the screen's ad id, and the reward is
 * paid only when that same ad ends.
 */
#include "game/ads/AdsManager.h"

#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DialogKit.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "game/shell/GameConstants.h"
#include "services/AdColony.h"
#include "services/AdScreen.h"
#include "services/Analytics.h"
#include "services/AudienceNetwork.h"
#include "services/BannerView.h"
#include "services/FacebookInterstitialAd.h"
#include "services/FacebookRewardedVideoAd.h"
#include "services/InterstitialAd.h"
#include "services/MobileAds.h"
#include "services/QubixAds.h"
#include "services/RewardBasedVideoAd.h"
#include "services/SocialSdk.h"

namespace game {

namespace {
// These are the keys of saved values: with another spelling a stored choice would read as 0 again,
// asking for consent anew or bringing ads back to a player who removed them.
const std::string kConsentPrefs = "consetGDPR";
const std::string kRemoveAdsPrefs = "removeAds";

// The mobile-ads service's published test units.
const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";
const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

// Cuts blanks at both ends: a text of one blank, "ab" and a line break gives first 1 and last 2,
// hence substr(1, 2), which is "ab".
void Trim(std::string& s) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(kBlanks);
    // All-blank text leaves by this branch; substr with npos as its start would throw.
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    const size_t last = s.find_last_not_of(kBlanks);
    s = s.substr(first, last - first + 1);
}

bool Contains(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

}  // namespace

const char* SlotOrdinal(int slot) {
    switch (slot) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        case 4:
            return "4th";
        case 5:
            return "5th";
    }
    return "";
}

AdsManager::~AdsManager() = default;

// --- creation ------------------------------------------------------------------------------

void AdsManager::Awake() {
    if (!Instance)
        Instance = this;
    else
        engine::Destroy(gameObject());  // a later copy; the steps below still run this frame
    engine::DontDestroyOnLoad(gameObject());

    // Essentials.
    ProductName = engine::Platform::productName();
    PackageName = engine::Platform::applicationIdentifier();
    ProductVersion = engine::Platform::version();
    MoreAppsLinks = DeveloperPageLinks;
    PrivacyLinks = PrivacyPageLinks;
    ChooseLinks();
    engine::Platform::SetScreenNeverSleeps(true);
    // The links the device may open are fixed; configuration cannot add a scheme to them.
    if (!StoreBaseAddress.empty() && !engine::Platform::IsUrlAllowed(StoreBaseAddress))
        engine::Log::Warning("QZ Ads Manager : the store address '" + StoreBaseAddress +
                             "' has a scheme links may not use; the store page will not open");

    // Comes after ProductName and the links are set: the dialog's text uses the name, and its
    // second button opens PrivacyPolicyLink.
    ShowConsetDialoug();
}

void AdsManager::ChooseLinks() {
    // Cleared first, so that a package name matching nothing leaves both links empty, which
    // OpenLink reports instead of opening.
    MoreAppsLink.clear();
    PrivacyPolicyLink.clear();
    // Substring tests in this order; the first that passes decides.
    static constexpr const char* kWords[] = {"com.vantoro.", "com.brisko.", "com.xj.", "com.wyv."};
    // The index ties each word to its entry in both arrays: a name containing the second word
    // stops at i = 1 and takes MoreAppsLinks[1] and PrivacyLinks[1]. Reordering the words means
    // reordering the configured lists.
    for (size_t i = 0; i < std::size(kWords); ++i) {
        if (Contains(PackageName, kWords[i])) {
            MoreAppsLink = MoreAppsLinks[i];
            PrivacyPolicyLink = PrivacyLinks[i];
            return;
        }
    }
    // Entry 4 exists in the privacy list alone: it has five links, the developer list four.
    // MoreAppsLink therefore stays empty for this case.
    if (Contains(PackageName, "com.corvel.")) PrivacyPolicyLink = PrivacyLinks[4];
}

void AdsManager::ShowConsetDialoug() {
    // A nonzero value counts as accepted. In this dialog only Ok stores one, so after the other
    // button the question comes back when a manager next wakes.
    if (GameConstants::ReturnIntPrefsData(kConsentPrefs, 0) != 0) return;
    engine::Ref<AdsManager> self = this;
    engine::DialogKit::Show(
        "Terms and Conditions",
        ProductName +
            " is a free to play game. This product is subject to our terms of services and "
            "privacy policy. Press ok to accept the terms and conditions and priavcy policy",
        {{"Ok",
          [self] {
              // Saved before the manager is tested, so that the answer is kept even if the manager
              // is gone, and before ApplyConsent, which reads the saved value back.
              GameConstants::SavePrefsData(kConsentPrefs, 1);
              if (self) self->ApplyConsent();
          }},
         {"Terms and Conditions", [self] {
              if (self) self->OpenLink(self->PrivacyPolicyLink);
          }}});
}

bool AdsManager::HasConsent() const {
    return GameConstants::ReturnIntPrefsData(kConsentPrefs, 0) != 0;
}

void AdsManager::ApplyConsent() {
    // Called at start and again when the player accepts, so that networks already running learn of
    // the change.
    const bool consent = HasConsent();
    services::QubixAds::SetConsent(consent);
    services::AudienceNetwork::SetConsent(consent);
    // When AdColony is not configured yet, ConfigureAdColonyAd passes the consent later. Otherwise
    // the current options are fetched and one field changed, so that the others are sent back as
    // they were.
    if (IsAdColony && services::AdColony::isConfigured()) {
        services::AdColonyAppOptions options = services::AdColony::appOptions();
        options.gdprConsentString = consent ? "1" : "0";
        services::AdColony::SetAppOptions(options);
    }
    // AdMob reads consent from each request (BuildAdmobRequest).
}

services::AdRequest AdsManager::BuildAdmobRequest() const {
    services::AdRequest request;
    // The extra "npa" asks for non-personalised ads. It is left out, not set to 0, once consent is
    // given; a request built earlier keeps what it had, so consent takes effect from the next
    // load.
    if (!HasConsent()) request.extras["npa"] = "1";
    return request;
}

void AdsManager::Start() {
    if (AreAdsRemoved()) return;  // no network and no social SDK for the whole run
    SelectIDsPlatform();
    RemoveWhiteSpaces();
    AdInit();
}

void AdsManager::OnDestroy() {
    // The flag is false when Start returned early, so a manager that never joined the listeners
    // does not try to leave them.
    if (listeningToQubix_) services::QubixAds::RemoveListener(*this);
    listeningToQubix_ = false;
    services::AdColony::OnRequestInterstitial.Unsubscribe(adColonyDelivered_);
    services::AdColony::OnExpiring.Unsubscribe(adColonyExpiring_);
    services::AdColony::OnRewardGranted.Unsubscribe(adColonyReward_);
}

void AdsManager::SelectIDsPlatform() {
    const AdIds& ids = AndroidAdIds;
    AdmobBannerId = ids.AdmobBannerId;
    AdmobInterstitialId = ids.AdmobInterstitalId;
    AdmobRewardedId = ids.AdmobRewardedAdId;
    QubixAdId = ids.QubixAdId;
    FacebookInterstitalId = ids.FacebookInterstitialId;
    FacebookRewardedId = ids.FacebookRewardedId;
    if (IsAdColony) {
        AdColonyAppId = ids.AdColonyAppId;
        AdColonySimpleZone = ids.AdColonySimpleZoneId;
        AdColonyRewardedZone = ids.AdColonyRewardedZoneId;
    }
    // Last, so that it replaces the authored units just copied. Only the three mobile-ads units
    // have test values here; the Qubix network gets EnableTestMode itself in AdInit.
    if (EnableTestMode) {
        AdmobInterstitialId = kTestInterstitialUnit;
        AdmobBannerId = kTestBannerUnit;
        AdmobRewardedId = kTestRewardedUnit;
    }
}

void AdsManager::RemoveWhiteSpaces() {
    for (std::string* id : {&AdmobBannerId, &AdmobInterstitialId, &AdmobRewardedId, &QubixAdId,
                            &FacebookInterstitalId, &FacebookRewardedId})
        Trim(*id);
    if (IsAdColony)
        for (std::string* id : {&AdColonyAppId, &AdColonySimpleZone, &AdColonyRewardedZone})
            Trim(*id);
}

void AdsManager::AdInit() {
    // First, so that the networks start with the player's answer already set.
    ApplyConsent();
    services::MobileAds::Initialize([] {});
    InitFacebookSDK();
    RequestAdmobBanner();
    RequestAdmobInterstitialAd();
    RequestAdmobRewardedAd();
    // Listening begins before Initialize, so that a placement reported ready during it is not
    // missed.
    services::QubixAds::AddListener(*this);
    listeningToQubix_ = true;
    services::QubixAds::Initialize(QubixAdId, EnableTestMode);
    if (IsAdColony) ConfigureAdColonyAd();
    LoadFacebookInterstitial();
    LoadFacebookRewardedAd();
}

void AdsManager::ConfigureAdColonyAd() {
    services::AdColonyAppOptions options;
    options.userId = "foo";
    options.adOrientation = services::AdOrientation::Landscape;
    options.gdprRequired = true;
    options.gdprConsentString = HasConsent() ? "1" : "0";
    services::AdColony::Configure(AdColonyAppId, options,
                                  {AdColonySimpleZone, AdColonyRewardedZone});
    // Ads arrive through the OnRequestInterstitial event, so the subscriptions must be in place
    // before the two requests below.
    OverridedAdColonyMethords();
    RequestSimpleAdColonyInterstitial();
    RequestRewardedAdColonyInterstitial();
}

void AdsManager::OverridedAdColonyMethords() {
    engine::Ref<AdsManager> self = this;
    using AdPtr = std::shared_ptr<services::AdColonyInterstitial>;
    // The requests return nothing to this class: a delivered ad is recognised by its zone and
    // stored in that zone's field, where the show methods look for it.
    adColonyDelivered_ =
        services::AdColony::OnRequestInterstitial.Subscribe([self](const AdPtr& ad) {
            if (!self || !ad) return;
            self->_ad = ad;
            if (ad->zoneId() == self->AdColonySimpleZone) self->AdColonySimpleAd = ad;
            if (ad->zoneId() == self->AdColonyRewardedZone) self->AdColonyRewardedAd = ad;
        });
    // An expired ad is no longer ready; its own zone gets a new one.
    adColonyExpiring_ = services::AdColony::OnExpiring.Subscribe([self](const AdPtr& ad) {
        if (!self || !ad) return;
        if (ad->zoneId() == self->AdColonySimpleZone)
            self->RequestSimpleAdColonyInterstitial();
        else
            self->RequestRewardedAdColonyInterstitial();
    });
    adColonyReward_ = services::AdColony::OnRewardGranted.Subscribe(
        [self](const std::string&, bool, const std::string&, int) {
            // Whatever the four values say, but only for a rewarded request's video.
            if (self) self->PayReward();
        });
}

void AdsManager::InitFacebookSDK() {
    // When the SDK is already up, say from an earlier manager, it is just activated: Init and its
    // callbacks are not repeated.
    if (services::SocialSdk::IsInitialized()) {
        services::SocialSdk::ActivateApp();
        return;
    }
    engine::Ref<AdsManager> self = this;
    services::SocialSdk::Init(
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnGameVisibilityChanged(shown);
        });
}

void AdsManager::InitCallback() {
    // Being called back is not taken as success: the SDK's state is asked again, and on failure
    // neither activation nor the session event follows.
    if (!services::SocialSdk::IsInitialized()) {
        engine::Log::Error("Failed to Initialize the Facebook SDK");
        return;
    }
    services::SocialSdk::ActivateApp();
    engine::Log::Info("facebook SDK Initialized");
    LogFacebookAnalytics("fb_mobile_activate_app",
                         engine::Platform::productName() + " Session Started");
}

void AdsManager::OnGameVisibilityChanged(bool isGameShown) {
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

// --- switch ----------------------------------------------------------------------------------

bool AdsManager::AreAdsRemoved() {
    if (!ConfigurationLoaded) return true;  // no usable configuration: off for this run
    // Read from the saved values on each call, so a removal made in the middle of a run counts at
    // the next check. A missing configuration does not set RemoveAds, which stands for the
    // player's own removal.
    if (GameConstants::ReturnIntPrefsData(kRemoveAdsPrefs, 0) == 1) {
        RemoveAds = true;
        return true;
    }
    return false;
}

void AdsManager::RemoveAllAds() {
    // Saved as well as flagged, so that the removal holds in later launches. Ads already loaded
    // are kept in memory, but ShowPlacement and ShowAdmobBannerAd ask AreAdsRemoved first.
    GameConstants::SavePrefsData(kRemoveAdsPrefs, 1);
    RemoveAds = true;
    DropBanner();  // a player rid of ads keeps no banner either
}

// --- interstitial placements -----------------------------------------------------------------

// The public operations are called from clicks, routines and other components alike. An error
// an ad network raises while showing ends the operation (its later steps do not run) and is
// logged here, at the manager's boundary, as the world does for component hooks.
template <class F>
void AdsManager::Guard(const char* operation, F&& f) {
    // The callable is run in place, so the callers' lambdas may capture locals by reference, as
    // ShowRewardedAd does with its result.
    engine::World::Current().Guarded(*this, operation, std::forward<F>(f));
}

void AdsManager::ShowGameOverAd() {
    Guard("ShowGameOverAd", [this] { ShowPlacement(LevelOver); });
}
void AdsManager::ShowLevelPauseAd() {
    Guard("ShowLevelPauseAd", [this] { ShowPlacement(LevelPause); });
}
void AdsManager::ShowBackToMenuAd() {
    Guard("ShowBackToMenuAd", [this] { ShowPlacement(BackToMenu); });
}
void AdsManager::ShowOtherAreasAd() {
    Guard("ShowOtherAreasAd", [this] { ShowPlacement(OtherAreas); });
}

void AdsManager::ShowPlacement(const AdsDisplayProperties& placement) {
    if (!engine::Platform::internetReachable()) return;
    if (AreAdsRemoved()) return;
    // The slots in order; the first network that shows ends the walk.
    int slot = 0;
    // Each test below can have a side effect: a network without a ready ad, apart from Qubix, asks
    // for a new one before returning false. With Admob not loaded in slot 1 and Qubix ready in
    // slot 2, Admob starts a load, Qubix shows, and the log says "2nd"; slots 3 to 5 are not
    // touched.
    if (DisplayFirstPriortyAd(placement))
        slot = 1;
    else if (DisplaySecondPriortyAd(placement))
        slot = 2;
    else if (DisplayThirdPriortyAd(placement))
        slot = 3;
    else if (DisplayFourthPriortyAd(placement))
        slot = 4;
    else if (DisplayFifthPriortyAd(placement))
        slot = 5;
    if (slot == 0) return;  // nothing ready: no line, no dialog
    engine::Log::Info(std::string("QZ AD Stuff : ") + SlotOrdinal(slot) +
                      " Priority Ad on Element was sucessfull");
}

bool AdsManager::DisplayFirstPriortyAd(const AdsDisplayProperties& temp) {
    return ShowOn(temp.FirstPriority);
}
bool AdsManager::DisplaySecondPriortyAd(const AdsDisplayProperties& temp) {
    return ShowOn(temp.SecondPriority);
}
bool AdsManager::DisplayThirdPriortyAd(const AdsDisplayProperties& temp) {
    return ShowOn(temp.ThirdPriority);
}
bool AdsManager::DisplayFourthPriortyAd(const AdsDisplayProperties& temp) {
    return ShowOn(temp.FourthPriority);
}
bool AdsManager::DisplayFifthPriortyAd(const AdsDisplayProperties& temp) {
    return ShowOn(temp.FifthPriority);
}

bool AdsManager::ShowOn(AdsDisplayProperties::AdPriority network) {
    using P = AdsDisplayProperties::AdPriority;
    switch (network) {
        case P::Admob:
            return ShowAdmobInterstitialAd();
        case P::Qubix:
            return ShowQubixAds();
        case P::Facebook:
            return ShowFacebookInterstitial();
        case P::AdColony:
            return ShowSimpleAdColonyAd();
    }
    return false;  // a value no network has
}

// A network's show fails while another full-screen ad is up; its ready ad is kept for later
// and the waterfall moves on.

bool AdsManager::ShowAdmobInterstitialAd() {
    if (Interstitial && Interstitial->IsLoaded()) {
        // A refused show returns without a new request, which would replace the loaded ad with an
        // empty one.
        if (!Interstitial->Show()) return false;
        // The replacement is requested straight away so that it can load while this ad is on
        // screen.
        RequestAdmobInterstitialAd();
        return true;
    }
    RequestAdmobInterstitialAd();
    return false;
}

bool AdsManager::ShowQubixAds() {
    if (!isLoadedQubixSimpleVideoAd) return false;  // the network reloads by itself
    if (!services::QubixAds::Show(QubixSimpleVideoAd)) return false;
    // Cleared only after a successful show; OnQubixAdsReady raises it again when the placement has
    // its next video.
    isLoadedQubixSimpleVideoAd = false;
    return true;
}

bool AdsManager::ShowFacebookInterstitial() {
    if (IsFacebookInterstitialAdLoaded && FacebookInterstitialAd) {
        if (!FacebookInterstitialAd->Show()) return false;
        // Lowered before the load, so that the new object's callback is what raises it; in the
        // opposite order a quick load would be marked as not ready.
        IsFacebookInterstitialAdLoaded = false;
        LoadFacebookInterstitial();
        return true;
    }
    LoadFacebookInterstitial();
    return false;
}

bool AdsManager::AdColonyAdReady(const std::shared_ptr<services::AdColonyInterstitial>& ad) {
    // The field keeps a shown ad until its replacement is delivered, so being non-null is not
    // enough: an ad shown once or expired counts as not ready.
    return ad && !ad->expired() && ad->timesShown() == 0;
}

bool AdsManager::ShowSimpleAdColonyAd() {
    if (AdColonyAdReady(AdColonySimpleAd)) {
        if (!services::AdColony::ShowAd(AdColonySimpleAd)) return false;
        RequestSimpleAdColonyInterstitial();
        return true;
    }
    RequestSimpleAdColonyInterstitial();
    return false;
}

void AdsManager::RequestAdmobInterstitialAd() {
    Interstitial = std::make_shared<services::InterstitialAd>(AdmobInterstitialId);
    InterstitialRequest = BuildAdmobRequest();
    Interstitial->LoadAd(InterstitialRequest);
}

void AdsManager::LoadFacebookInterstitial() {
    auto ad = std::make_shared<services::FacebookInterstitialAd>(FacebookInterstitalId);
    FacebookInterstitialAd = ad;
    ad->Register(gameObject());
    engine::Ref<AdsManager> self = this;
    // Held weakly because the callback is stored in the ad itself; a strong pointer would form a
    // cycle and keep the ad alive for good.
    std::weak_ptr<services::FacebookInterstitialAd> weak = ad;
    ad->InterstitialAdDidLoad = [self, weak] {
        // A load that ends after its object was replaced is ignored: the flag must describe the
        // object that would be shown.
        if (self && self->FacebookInterstitialAd == weak.lock())
            self->IsFacebookInterstitialAdLoaded = true;
    };
    ad->LoadAd();
}

void AdsManager::RequestSimpleAdColonyInterstitial() {
    if (!IsAdColony) return;  // AdColony takes no part
    services::AdColony::RequestInterstitialAd(AdColonySimpleZone, nullptr);
}

// --- banner ----------------------------------------------------------------------------------

void AdsManager::RequestAdmobBanner() {
    auto view = std::make_shared<services::BannerView>(AdmobBannerId, services::AdSize::Banner,
                                                       GeneralAdmobBannerAdPostion);
    engine::Ref<AdsManager> self = this;
    // Both handlers are attached before LoadAd is called, so a result that comes at once still
    // sets AdmobBannerHasLoaded.
    view->OnAdLoaded = [self] {
        if (self) self->HandleOnAdLoaded();
    };
    view->OnAdFailedToLoad = [self](const std::string& message) {
        if (self) self->HandleOnAdFailedToLoad(message);
    };
    // One banner at a time: the previous view goes, and its strip with it.
    if (bannerView) bannerView->Destroy();
    bannerView = view;
    GBannerRequest = BuildAdmobRequest();
    view->LoadAd(GBannerRequest);
}

void AdsManager::HandleOnAdLoaded() {
    AdmobBannerHasLoaded = true;
}
void AdsManager::HandleOnAdFailedToLoad(const std::string&) {
    AdmobBannerHasLoaded = false;
}

void AdsManager::ShowAdmobBannerAd() {
    Guard("ShowAdmobBannerAd", [this] {
        // Asked on each call, so that after a removal in mid-run neither a banner nor a request
        // follows.
        if (AreAdsRemoved()) return;
        if (AdmobBannerHasLoaded && bannerView) bannerView->Show();
        RequestAdmobBanner();
    });
}

void AdsManager::DestoryAdmobBannerAd() {
    Guard("DestoryAdmobBannerAd", [this] { DropBanner(); });
}

void AdsManager::DropBanner() {
    // Does nothing without a banner, so it can be called twice in a row. AdmobBannerHasLoaded may
    // stay true afterwards; ShowAdmobBannerAd also tests the pointer and therefore shows nothing
    // until a new view exists.
    if (!bannerView) return;
    bannerView->Hide();
    bannerView->Destroy();
    // A destroyed view must not be shown again: the next show call requests a fresh one.
    bannerView.reset();
}

// --- rewarded videos -------------------------------------------------------------------------

uint64_t AdsManager::ShowRewardedAd() {
    // Stays 0 when nothing was shown or when an error ended the walk before a request was
    // numbered, so callers can take 0 as no reward to wait for.
    uint64_t request = 0;
    Guard("ShowRewardedAd", [this, &request] { request = RewardedWaterfall(); });
    return request;
}

uint64_t AdsManager::RewardedWaterfall() {
    if (!engine::Platform::internetReachable()) return 0;  // the switch is not consulted
    int slot = 0;
    if (DisplayFirstRewardedAd(rewardedAds))
        slot = 1;
    else if (DisplaySecondRewardedAd(rewardedAds))
        slot = 2;
    else if (DisplayThirdRewardedAd(rewardedAds))
        slot = 3;
    else if (DisplayFourthRewardedAd(rewardedAds))
        slot = 4;
    else if (DisplayFifthRewardedAd(rewardedAds))
        slot = 5;
    if (slot != 0) {
        // The network has just put its video on screen; its reward will come at its end.
        const auto& up = services::AdScreen::fullScreen();
        // Pairs a new request number with the id of the ad last in the full-screen list, the one
        // just shown. The increment comes first, so with lastRewardedRequest_ at 2 this request is
        // 3. PayReward later compares the id with that of the ending ad.
        rewardedShow_ = {++lastRewardedRequest_, up.empty() ? 0 : up.back().id};
        engine::Log::Info(std::string("QZ AD Stuff : ") + SlotOrdinal(slot) +
                          " Rewarded Priority Ad on Element was sucessfull");
        return rewardedShow_.request;  // the reward arrives later through the event
    }
    // Unlike ShowPlacement, a walk that found nothing tells the player, who is waiting for a
    // reward.
    engine::DialogKit::Show(
        "Ad not available", "Sorry rewarded ad not available, please try again later.",
        {{"Ok", [] { engine::Log::Info("QZ Ads SDK Logs: Rewarded ad not available"); }}},
        [] { engine::Log::Info("dismiss listener"); });
    return 0;
}

void AdsManager::PayReward() {
    const services::AdScreen::FullScreenAd* ending = services::AdScreen::ending();
    // Three cases are turned away: no request is waiting, no ad is ending, or the ending ad is
    // another one. If request 3 was shown as screen ad 7, a reward arriving while ad 9 ends fails
    // the last test.
    if (rewardedShow_.request == 0 || !ending || ending->id != rewardedShow_.screenAd) {
        engine::Log::Warning(
            "QZ Ads Manager : a reward for a video no rewarded request showed is not paid");
        return;
    }
    // One pay per video; the request it pays is readable for the length of the raise.
    struct Paying {
        explicit Paying(uint64_t request) { payingRequest_ = request; }
        ~Paying() { payingRequest_ = 0; }
    } paying{std::exchange(rewardedShow_.request, 0)};
    // The waiting request is already zero here, so a second reward for the same video finds
    // nothing to pay, and a handler that starts a new rewarded video keeps its new request. The
    // destructor above clears payingRequest_ even if a handler throws.
    OnRewardedAdShown.Raise();
}

bool AdsManager::DisplayFirstRewardedAd(const RewardedAds& temp) {
    return ShowRewardedOn(temp.FirstPriority);
}
bool AdsManager::DisplaySecondRewardedAd(const RewardedAds& temp) {
    return ShowRewardedOn(temp.SecondPriority);
}
bool AdsManager::DisplayThirdRewardedAd(const RewardedAds& temp) {
    return ShowRewardedOn(temp.ThirdPriority);
}
bool AdsManager::DisplayFourthRewardedAd(const RewardedAds& temp) {
    return ShowRewardedOn(temp.ForuthPriority);
}
bool AdsManager::DisplayFifthRewardedAd(const RewardedAds& temp) {
    return ShowRewardedOn(temp.FifthPriority);
}

bool AdsManager::ShowRewardedOn(RewardedAds::AdPriority network) {
    using P = RewardedAds::AdPriority;
    switch (network) {
        case P::Qubix:
            return ShowQubixRewardedAd();
        case P::AdColony:
            return ShowAdColonyRewardedAd();
        case P::Facebook:
            return ShowFacebookRewardedVideoAd();
        case P::Admob:
            return ShowAdmobRewardedAd();
    }
    return false;
}

bool AdsManager::ShowQubixRewardedAd() {
    if (!isLoadedQubixRewardedVideoAd) return false;
    if (!services::QubixAds::Show(QubixRewardedVideoAd)) return false;
    isLoadedQubixRewardedVideoAd = false;
    return true;
}

bool AdsManager::ShowAdColonyRewardedAd() {
    if (AdColonyAdReady(AdColonyRewardedAd)) {
        if (!services::AdColony::ShowAd(AdColonyRewardedAd)) return false;
        RequestRewardedAdColonyInterstitial();
        return true;
    }
    RequestRewardedAdColonyInterstitial();
    return false;
}

bool AdsManager::ShowFacebookRewardedVideoAd() {
    if (IsFacebookRewardedAdLoaded && FacebookRewardedVideoAd) {
        if (!FacebookRewardedVideoAd->Show()) return false;
        // The flag follows the replacement loaded below, so that it never stands for an
        // object that is already spent.
        IsFacebookRewardedAdLoaded = false;
        LoadFacebookRewardedAd();
        return true;
    }
    LoadFacebookRewardedAd();
    return false;
}

bool AdsManager::ShowAdmobRewardedAd() {
    if (RewardBasedVideo && RewardBasedVideo->IsLoaded()) {
        if (!RewardBasedVideo->Show()) return false;
        // The service has one shared rewarded object, so this loads the next video into the object
        // that was just shown.
        RequestAdmobRewardedAd();
        return true;
    }
    RequestAdmobRewardedAd();
    return false;
}

void AdsManager::RequestAdmobRewardedAd() {
    RewardBasedVideo = services::MobileAds::RewardBasedVideo();
    RewarededRequest = BuildAdmobRequest();
    if (!admobRewardAttached_) {
        // The shared object outlives every request: one attachment for the whole run.
        engine::Ref<AdsManager> self = this;
        // The event belongs to the service's object and can outlive this manager; the tested
        // reference then makes the call do nothing.
        RewardBasedVideo->OnAdRewarded.Subscribe([self](const services::Reward& reward) {
            if (self) self->HandleRewardBasedVideoRewarded(reward);
        });
        admobRewardAttached_ = true;
    }
    RewardBasedVideo->LoadAd(RewarededRequest, AdmobRewardedId);
}

void AdsManager::HandleRewardBasedVideoRewarded(const services::Reward&) {
    PayReward();
}

void AdsManager::RequestRewardedAdColonyInterstitial() {
    if (!IsAdColony) return;
    services::AdColonyAdOptions options;
    options.showPrePopup = false;
    options.showPostPopup = false;
    // The zone decides where the ad lands: the delivery handler stores it in AdColonyRewardedAd.
    services::AdColony::RequestInterstitialAd(AdColonyRewardedZone, &options);
}

void AdsManager::LoadFacebookRewardedAd() {
    // Same pattern as LoadFacebookInterstitial: a new object, then its callbacks, and LoadAd last,
    // so that the callbacks are in place before the load can report.
    auto ad = std::make_shared<services::FacebookRewardedVideoAd>(FacebookRewardedId);
    FacebookRewardedVideoAd = ad;
    ad->Register(gameObject());
    engine::Ref<AdsManager> self = this;
    std::weak_ptr<services::FacebookRewardedVideoAd> weak = ad;
    ad->RewardedVideoAdDidLoad = [self, weak] {
        if (!self || self->FacebookRewardedVideoAd != weak.lock()) return;  // a spent object
        engine::Log::Info("RewardedVideo ad loaded.");
        self->IsFacebookRewardedAdLoaded = true;
        self->CloseFacebookRewardedAd = false;
    };
    ad->RewardedVideoAdDidFailWithError = [](const std::string& error) {
        engine::Log::Info("RewardedVideo ad failed to load with error: " + error);
    };
    ad->RewardedVideoAdWillLogImpression = [] {
        engine::Log::Info("RewardedVideo ad logged impression.");
    };
    ad->RewardedVideoAdDidClick = [] { engine::Log::Info("RewardedVideo ad clicked."); };
    // Server validation is just logged; the reward is paid on closing.
    ad->RewardedVideoAdDidSucceed = [] {
        engine::Log::Info("Rewarded video ad validated by server");
    };
    ad->RewardedVideoAdDidFail = [] {
        engine::Log::Info("Rewarded video ad not validated, or no response from server");
    };
    ad->RewardedVideoAdDidClose = [self, weak] {
        if (!self) return;
        engine::Log::Info("Rewarded video ad did close.");
        // Tells RewardedVideoAdActivityDestroyed below that the video was closed properly, so that
        // it logs no abandoned video.
        self->CloseFacebookRewardedAd = true;
        // Paid inside the close callback because PayReward asks AdScreen which ad is ending.
        self->PayReward();
        // Release the object that closed. The replacement loaded after the show stays usable.
        if (auto closed = weak.lock()) closed->Dispose();
    };
    ad->RewardedVideoAdActivityDestroyed = [self] {
        if (!self || self->CloseFacebookRewardedAd) return;
        engine::Log::Info("Rewarded video activity destroyed without being closed first.");
        engine::Log::Info("Game should resume. User should not get a reward.");
    };
    ad->LoadAd();
}

// --- Qubix listener --------------------------------------------------------------------------

void AdsManager::OnQubixAdsReady(const std::string& placementId) {
    engine::Log::Info("QZ Ads Manager : " + placementId + " Qubix Ad is ready to display");
    // The placement name says which of the two flags to raise; another placement is logged and
    // otherwise ignored.
    if (placementId == QubixRewardedVideoAd) isLoadedQubixRewardedVideoAd = true;
    if (placementId == QubixSimpleVideoAd) isLoadedQubixSimpleVideoAd = true;
}

void AdsManager::OnQubixAdsDidError(const std::string& message) {
    engine::Log::Error("QZ Ads Manager : Qubix Ad has produced an error = " + message);
}

void AdsManager::OnQubixAdsDidStart(const std::string& placementId) {
    engine::Log::Info("QZ Ads Manager : " + placementId + " Qubix Ad has started");
}

void AdsManager::OnQubixAdsDidFinish(const std::string& placementId,
                                     services::QubixShowResult result) {
    switch (result) {
        case services::QubixShowResult::Failed:
            engine::Log::Error("QZ Ads Manager : Qubix Ad Failed Due to some error.");
            break;
        case services::QubixShowResult::Skipped:
            engine::Log::Warning("QZ Ads Manager : Qubix Ad was skipped.");
            break;
        case services::QubixShowResult::Finished:
            // Only a rewarded placement watched to its end pays. A skipped or failed one leaves
            // the request waiting, unpaid; the next shown request overwrites it.
            if (placementId == QubixRewardedVideoAd) {
                engine::Log::Info("QZ Ads Manager : Qubix Ad has finished displaying.");
                PayReward();
            }
            break;
    }
}

// --- dialogs, links, analytics ---------------------------------------------------------------

void AdsManager::ShowExitMenu() {
    if (DisplayExitDialoug) return;
    // Raised before anything is shown, so that a repeated back key finds it up and opens no second
    // dialog.
    DisplayExitDialoug = true;
    ShowOtherAreasAd();
    engine::Ref<AdsManager> self = this;
    auto clear = [self] {
        if (self) self->DisplayExitDialoug = false;
    };
    // A tap outside the dialog closes it as "No" does; otherwise the back key would never
    // open it again.
    engine::DialogKit::Show("Exit Game", "Do you really want to exit this game?",
                            {{"Yes", [] { engine::Platform::Quit(); }}, {"No", clear}}, clear);
}

void AdsManager::ShowRateDialoug() {
    // The identifier comes from the launch options: encoded, it cannot change the link's shape.
    const std::string storePage =
        StoreBaseAddress + "/store/apps/details?id=" + engine::Url::EncodeQueryValue(PackageName);
    // The address is built beforehand and copied into the button, so the click needs no manager.
    engine::DialogKit::Show("Rate Us", "Did you like our game? Then rate our game.",
                            {{"Sure", [storePage] { engine::Platform::OpenURL(storePage); }},
                             {"Not interested", [] {}}},
                            [] { engine::Log::Info("dismiss listener"); });
}

void AdsManager::NoInternetConnection() {
    engine::DialogKit::Show(
        "Request Timed Out",
        "No internet connection detected. Please connect to an internet and try again.",
        {{"Ok", [] {}}});
}

void AdsManager::OpenMoreApps() {
    OpenLink(MoreAppsLink);
}

void AdsManager::OpenLink(const std::string& link) {
    // An application of no brand has no pages; there is nothing to open.
    if (link.empty()) {
        engine::Log::Warning("QZ Ads Manager : no page to open for " + PackageName);
        return;
    }
    engine::Platform::OpenURL(link);
}

void AdsManager::QubixLogs(const std::string& logName) {
    // Without a connection the event is dropped, not kept for later.
    if (!engine::Platform::internetReachable()) return;
    services::Analytics::CustomEvent(logName);
}

void AdsManager::QubixLogs(const std::string& logName, const std::string& logDiscription,
                           int number) {
    if (!engine::Platform::internetReachable()) return;
    services::Analytics::CustomEvent(logName, {{logDiscription, number}});
}

void AdsManager::LogFacebookAnalytics(const std::string& appEventName,
                                      const std::string& _description) {
    services::SocialSdk::LogAppEvent(appEventName, std::nullopt,
                                     {{"fb_description", _description}});
}

}  // namespace game
