/*
 * Takes a rewarded video from request to close. LoadAd queues a load on ServiceClock, whose answer
 * sets loaded_ and raises the loaded or the failed event; Show then spends that load on AdScreen.
 * Both callbacks hold a weak pointer, so the object must be owned by a shared_ptr or no answer
 * reaches it.
 */
#include "services/RewardBasedVideoAd.h"

#include "engine/core/Log.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"

namespace services {

RewardBasedVideoAd::~RewardBasedVideoAd() {
    ServiceClock::Cancel(load_);
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    // A second load while one is in flight or loaded replaces it, as the service does.
    ServiceClock::Cancel(load_);
    loaded_ = false;
    AdControl::EmitAd(AdNetwork::Admob, AdKind::Rewarded, "load",
                      {{"unit", adUnitId}, {"personalised", !request.nonPersonalised()}});
    std::weak_ptr<RewardBasedVideoAd> self = weak_from_this();
    // An empty unit id still waits out the load, then fails even when the network fills.
    const bool validUnit = !adUnitId.empty();
    load_ = ServiceClock::StartLoad(
        AdNetwork::Admob, AdKind::Rewarded, AdControl::FillDelay(AdNetwork::Admob), false,
        [self, validUnit](bool filled) {
            auto ad = self.lock();
            if (!ad) return;
            // Cleared before the events, so a handler that calls LoadAd keeps the id of its new
            // load.
            ad->load_ = 0;
            if (filled && validUnit) {
                ad->loaded_ = true;
                ad->OnAdLoaded.Raise();
            } else {
                ad->OnAdFailedToLoad.Raise(validUnit ? "No fill" : "Invalid ad unit id");
            }
        });
}

bool RewardBasedVideoAd::Show() {
    if (!loaded_) {
        engine::Log::Warning("AdMob: the rewarded video is not ready yet");
        return false;
    }
    if (AdScreen::showing()) {
        engine::Log::Warning("AdMob: the rewarded video cannot show while another ad is up");
        return false;
    }
    // Spent before OnAdOpening, so a handler already sees IsLoaded() as false.
    loaded_ = false;
    OnAdOpening.Raise();
    std::weak_ptr<RewardBasedVideoAd> self = weak_from_this();
    AdScreen::Present(AdNetwork::Admob, AdKind::Rewarded, [self](ShowOutcome outcome) {
        auto ad = self.lock();
        if (!ad) return;
        // The reward comes before OnAdClosed; other outcomes raise OnAdClosed alone.
        if (outcome == ShowOutcome::Completed) {
            const Reward reward{"coins", 1};
            AdControl::EmitAd(AdNetwork::Admob, AdKind::Rewarded, "reward",
                              {{"type", reward.type}, {"amount", reward.amount}});
            ad->OnAdRewarded.Raise(reward);
        }
        ad->OnAdClosed.Raise();
    });
    return true;
}

}  // namespace services
