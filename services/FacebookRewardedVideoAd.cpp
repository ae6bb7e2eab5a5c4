#include "services/FacebookRewardedVideoAd.h"

#include <stdexcept>

#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/AudienceNetwork.h"

namespace services {

FacebookRewardedVideoAd::~FacebookRewardedVideoAd() {
    ServiceClock::Cancel(load_);
}

void FacebookRewardedVideoAd::LoadAd() {
    if (disposed_) throw std::logic_error("Audience Network: LoadAd on a disposed rewarded video");
    ServiceClock::Cancel(load_);
    loaded_ = false;
    AdControl::EmitAd(AdNetwork::Facebook, AdKind::Rewarded, "load",
                      {{"placement", placementId_}, {"personalised", AudienceNetwork::consent()}});
    std::weak_ptr<FacebookRewardedVideoAd> self = weak_from_this();
    const bool valid = !placementId_.empty();
    load_ = ServiceClock::StartLoad(
        AdNetwork::Facebook, AdKind::Rewarded, AdControl::FillDelay(AdNetwork::Facebook), false,
        [self, valid](bool filled) {
            auto ad = self.lock();
            if (!ad || !ad->Live()) return;
            ad->load_ = 0;
            if (filled && valid) {
                ad->loaded_ = true;
                if (ad->RewardedVideoAdDidLoad) ad->RewardedVideoAdDidLoad();
            } else if (ad->RewardedVideoAdDidFailWithError) {
                ad->RewardedVideoAdDidFailWithError(valid ? "No fill" : "Invalid placement id");
            }
        });
}

bool FacebookRewardedVideoAd::Show() {
    if (disposed_) throw std::logic_error("Audience Network: Show on a disposed rewarded video");
    if (!loaded_) return false;
    loaded_ = false;
    auto self = shared_from_this();  // alive until its show ends, whatever the game drops
    if (RewardedVideoAdWillLogImpression) RewardedVideoAdWillLogImpression();
    AdScreen::Present(AdNetwork::Facebook, AdKind::Rewarded, [self](ShowOutcome outcome) {
        auto call = [&self](const std::function<void()>& f) {
            if (self->Live() && f) f();
        };
        if (outcome == ShowOutcome::Failed) {
            call(self->RewardedVideoAdActivityDestroyed);
            return;
        }
        if (outcome == ShowOutcome::Completed) {
            AdControl::EmitAd(AdNetwork::Facebook, AdKind::Rewarded, "reward",
                              {{"placement", self->placementId_}});
            call(self->RewardedVideoAdDidSucceed);
        } else {
            call(self->RewardedVideoAdDidFail);
        }
        call(self->RewardedVideoAdDidClose);
    });
    return true;
}

void FacebookRewardedVideoAd::Dispose() {
    ServiceClock::Cancel(load_);
    load_ = 0;
    loaded_ = false;
    disposed_ = true;
}

}  // namespace services
