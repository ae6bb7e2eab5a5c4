#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/AdIds.h"
#include "game/ads/AdsDisplayProperties.h"
#include "game/ads/RewardedAds.h"
#include "services/AdRequest.h"
#include "services/QubixListener.h"

namespace services {
class InterstitialAd;
class BannerView;
class RewardBasedVideoAd;
class FacebookInterstitialAd;
class FacebookRewardedVideoAd;
class AdColonyInterstitial;
struct Reward;
}  // namespace services

namespace game {

// The one long-lived owner of advertising: it starts the four ad networks and the social SDK,
// shows the consent notice, picks the brand's developer and privacy pages, sends analytics,
// shows the exit, rate-us and no-internet dialogs, and runs the interstitial waterfall of the
// four placements, the banner and the rewarded waterfall. Reached through `Instance`.
// Nothing it does reports failure to the caller.
class AdsManager : public engine::Script, public services::QubixListener {
  public:
    // --- authored configuration (content/data/ads.json) ---
    std::string AppleStoreAppId;          // the other mobile platform's store id; not read here
    bool IsAdColony = false;              // AdColony takes part
    int GeneralAdmobBannerAdPostion = 0;  // AdMob position code: 0 top, 1 bottom, 2 top-left,
                                          // 3 top-right, 4 bottom-left, 5 bottom-right, 6 centre
    AdIds AndroidAdIds;
    AdIds iOSAdIds;  // not selected on this platform
    AdsDisplayProperties LevelOver;
    AdsDisplayProperties LevelPause;
    AdsDisplayProperties BackToMenu;
    AdsDisplayProperties OtherAreas;
    RewardedAds rewardedAds;
    bool EnableTestMode = false;  // AdMob test units, Qubix test mode
    // The brands' pages, in the branding table's order, and the store's base address
    // ("https://host", no trailing slash).
    std::array<std::string, 4> DeveloperPageLinks;
    std::array<std::string, 5> PrivacyPageLinks;
    std::string StoreBaseAddress;
    // False when the configuration could not be read: advertising stays off for the run.
    bool ConfigurationLoaded = true;

    // --- run-time state ---
    std::string ProductName;
    std::string PackageName;
    std::string ProductVersion;
    std::string AdmobBannerId;
    std::string AdmobInterstitialId;
    std::string AdmobRewardedId;
    std::string QubixAdId;
    std::string FacebookInterstitalId;
    std::string FacebookRewardedId;
    std::string AdColonyAppId;
    std::string AdColonySimpleZone;
    std::string AdColonyRewardedZone;
    std::array<std::string, 4> MoreAppsLinks;
    std::array<std::string, 5> PrivacyLinks;
    std::string MoreAppsLink;       // empty when no brand matches
    std::string PrivacyPolicyLink;  // empty when no brand matches
    bool RemoveAds = false;
    bool DisplayExitDialoug = false;

    // AdMob
    std::shared_ptr<services::InterstitialAd> Interstitial;
    services::AdRequest InterstitialRequest;
    std::shared_ptr<services::BannerView> bannerView;
    services::AdRequest GBannerRequest;
    bool AdmobBannerHasLoaded = false;
    std::shared_ptr<services::RewardBasedVideoAd> RewardBasedVideo;
    services::AdRequest RewarededRequest;
    // Qubix
    const std::string QubixSimpleVideoAd = "video";
    const std::string QubixRewardedVideoAd = "rewardedVideo";
    bool isLoadedQubixSimpleVideoAd = false;
    bool isLoadedQubixRewardedVideoAd = false;
    // Facebook
    std::shared_ptr<services::FacebookInterstitialAd> FacebookInterstitialAd;
    bool IsFacebookInterstitialAdLoaded = false;
    std::shared_ptr<services::FacebookRewardedVideoAd> FacebookRewardedVideoAd;
    bool IsFacebookRewardedAdLoaded = false;
    bool CloseFacebookRewardedAd = false;
    // AdColony: the ad delivered last for either zone; never cleared
    std::shared_ptr<services::AdColonyInterstitial> _ad;
    // The ad delivered last for each zone. Interstitial placements show the simple zone's,
    // the rewarded waterfall the rewarded zone's, each only while it is ready (neither
    // expired nor shown: AdColony shows an ad once).
    std::shared_ptr<services::AdColonyInterstitial> AdColonySimpleAd;
    std::shared_ptr<services::AdColonyInterstitial> AdColonyRewardedAd;

    // A live instance is a registered one whose scene object has not been destroyed.
    static inline engine::Ref<AdsManager> Instance;
    // Raised once per earned reward, with no data. Only a video that a rewarded request
    // showed pays; during the raise RewardedRequestBeingPaid() names that request.
    static inline engine::Event<> OnRewardedAdShown;
    static uint64_t RewardedRequestBeingPaid() { return payingRequest_; }

    ~AdsManager() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- interstitial placements and banner ---
    void ShowGameOverAd();
    void ShowLevelPauseAd();
    void ShowBackToMenuAd();
    void ShowOtherAreasAd();
    void ShowAdmobBannerAd();
    void DestoryAdmobBannerAd();

    bool DisplayFirstPriortyAd(const AdsDisplayProperties& temp);
    bool DisplaySecondPriortyAd(const AdsDisplayProperties& temp);
    bool DisplayThirdPriortyAd(const AdsDisplayProperties& temp);
    bool DisplayFourthPriortyAd(const AdsDisplayProperties& temp);
    bool DisplayFifthPriortyAd(const AdsDisplayProperties& temp);
    bool ShowAdmobInterstitialAd();
    bool ShowQubixAds();
    bool ShowFacebookInterstitial();
    bool ShowSimpleAdColonyAd();
    void RequestAdmobInterstitialAd();
    void LoadFacebookInterstitial();
    void RequestSimpleAdColonyInterstitial();
    void RequestAdmobBanner();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);

    // --- rewarded videos ---
    // Returns the request's number when a video was shown (its reward, if earned, comes later
    // through OnRewardedAdShown), 0 when none was.
    uint64_t ShowRewardedAd();
    bool DisplayFirstRewardedAd(const RewardedAds& temp);
    bool DisplaySecondRewardedAd(const RewardedAds& temp);
    bool DisplayThirdRewardedAd(const RewardedAds& temp);
    bool DisplayFourthRewardedAd(const RewardedAds& temp);
    bool DisplayFifthRewardedAd(const RewardedAds& temp);
    bool ShowQubixRewardedAd();
    bool ShowAdColonyRewardedAd();
    bool ShowFacebookRewardedVideoAd();
    bool ShowAdmobRewardedAd();
    void RequestAdmobRewardedAd();
    void LoadFacebookRewardedAd();
    void RequestRewardedAdColonyInterstitial();
    void HandleRewardBasedVideoRewarded(const services::Reward& reward);

    // --- switch, dialogs, links, analytics ---
    bool AreAdsRemoved();
    void RemoveAllAds();
    void ShowExitMenu();
    void ShowRateDialoug();
    void NoInternetConnection();
    void OpenMoreApps();
    std::string PrivacyPolicy() const { return PrivacyPolicyLink; }
    void QubixLogs(const std::string& logName);
    void QubixLogs(const std::string& logName, const std::string& logDiscription, int number);
    void LogFacebookAnalytics(const std::string& appEventName, const std::string& _description);

    // --- start-up steps ---
    void ShowConsetDialoug();
    void SelectIDsPlatform();
    void RemoveWhiteSpaces();
    void AdInit();
    void ConfigureAdColonyAd();
    void OverridedAdColonyMethords();
    void InitFacebookSDK();
    void InitCallback();
    void OnGameVisibilityChanged(bool isGameShown);

    // --- Qubix listener ---
    void OnQubixAdsReady(const std::string& placementId) override;
    void OnQubixAdsDidError(const std::string& message) override;
    void OnQubixAdsDidStart(const std::string& placementId) override;
    void OnQubixAdsDidFinish(const std::string& placementId,
                             services::QubixShowResult result) override;

    // The player's answer to the consent notice ("consetGDPR" = 1), as the networks are told.
    bool HasConsent() const;

  private:
    template <class F>
    void Guard(const char* operation, F&& f);
    uint64_t RewardedWaterfall();
    // A network reports a reward: it pays only the rewarded request whose video is ending now.
    void PayReward();
    static bool AdColonyAdReady(const std::shared_ptr<services::AdColonyInterstitial>& ad);
    void ChooseLinks();
    // Takes the banner off the screen and destroys its view.
    void DropBanner();
    void OpenLink(const std::string& link);
    void ShowPlacement(const AdsDisplayProperties& placement);
    bool ShowOn(AdsDisplayProperties::AdPriority network);
    bool ShowRewardedOn(RewardedAds::AdPriority network);
    // Tells every network what the player answered: personalised ads only with consent.
    void ApplyConsent();
    services::AdRequest BuildAdmobRequest() const;

    bool listeningToQubix_ = false;
    bool admobRewardAttached_ = false;
    // The rewarded request whose video was shown last, and that video's full-screen ad
    // (services::AdScreen id). Cleared when it pays.
    struct RewardedShow {
        uint64_t request = 0;  // 0: none
        int screenAd = 0;
    };
    RewardedShow rewardedShow_;
    uint64_t lastRewardedRequest_ = 0;
    static inline uint64_t payingRequest_ = 0;
    uint64_t adColonyDelivered_ = 0, adColonyExpiring_ = 0, adColonyReward_ = 0;
};

// The ordinal used in the waterfall's log lines: 1 -> "1st" ... 5 -> "5th".
const char* SlotOrdinal(int slot);

}  // namespace game
