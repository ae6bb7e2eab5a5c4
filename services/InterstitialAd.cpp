/*
 * Takes an AdMob interstitial from load to close. LoadAd asks ServiceClock for a fill, and the
 * answer sets loaded_ or reports a failure. Show spends that load, announces the opening and hands
 * the ad to AdScreen, whose end triggers OnAdClosed. Both asynchronous answers hold the ad weakly
 * and check destroyed_, so they neither prolong its life nor notify after Destroy.
 */
#include "services/InterstitialAd.h"

#include "engine/core/Check.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"

namespace services {

InterstitialAd::~InterstitialAd() {
    ServiceClock::Cancel(load_);
}

bool InterstitialAd::LoadAd(const AdRequest& request) {
    HH_CHECK_RETURN(!destroyed_, false, "AdMob: LoadAd on a destroyed interstitial");
    ServiceClock::Cancel(load_);
    // A reload gives up an ad that was already loaded, so IsLoaded is false until the new answer
    // arrives.
    loaded_ = false;
    AdControl::EmitAd(AdNetwork::Admob, AdKind::Interstitial, "load",
                      {{"unit", adUnitId_}, {"personalised", !request.nonPersonalised()}});
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    const bool validUnit = !adUnitId_.empty();
    load_ = ServiceClock::StartLoad(
        AdNetwork::Admob, AdKind::Interstitial, AdControl::FillDelay(AdNetwork::Admob), false,
        [self, validUnit](bool filled) {
            auto ad = self.lock();
            if (!ad || ad->destroyed_) return;
            ad->load_ = 0;
            if (filled && validUnit) {
                ad->loaded_ = true;
                if (ad->OnAdLoaded) ad->OnAdLoaded();
            } else if (ad->OnAdFailedToLoad) {
                ad->OnAdFailedToLoad(validUnit ? "No fill" : "Invalid ad unit id");
            }
        });
    return true;
}

bool InterstitialAd::Show() {
    HH_CHECK_RETURN(!destroyed_, false, "AdMob: Show on a destroyed interstitial");
    HH_CHECK_RETURN(loaded_, false, "AdMob: the interstitial is not ready yet");
    HH_CHECK_RETURN(!AdScreen::showing(), false,
                    "AdMob: the interstitial cannot show while another ad is up");
    loaded_ = false;  // one show per load
    // loaded_ is already false here, so a handler that calls Show again is refused.
    if (OnAdOpening) OnAdOpening();
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    AdScreen::Present(AdNetwork::Admob, AdKind::Interstitial, [self](ShowOutcome) {
        // If the game drops its last handle during the show, OnAdClosed is not called; keep one
        // until the ad closes.
        if (auto ad = self.lock(); ad && !ad->destroyed_ && ad->OnAdClosed) ad->OnAdClosed();
    });
    return true;
}

void InterstitialAd::Destroy() {
    ServiceClock::Cancel(load_);
    load_ = 0;
    loaded_ = false;
    destroyed_ = true;
}

}  // namespace services
