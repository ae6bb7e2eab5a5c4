/*
 * Presents a loaded rewarded video on AdScreen and translates the outcome it ends with into the
 * game's callbacks, emitting a "reward" event when it was watched to the end.
 */
#include "services/FacebookRewardedVideoAd.h"

#include "services/AdControl.h"
#include "services/AdScreen.h"

namespace services {

bool FacebookRewardedVideoAd::Show() {
    if (!TakeLoaded()) return false;
    // The show keeps the object alive until it ends, even when the game drops it.
    auto self = std::static_pointer_cast<FacebookRewardedVideoAd>(shared_from_this());
    if (RewardedVideoAdWillLogImpression) RewardedVideoAdWillLogImpression();
    AdScreen::Present(AdNetwork::Facebook, AdKind::Rewarded, [self](ShowOutcome outcome) {
        // Live is checked again before each callback, since an earlier one may dispose the ad or
        // destroy its owner; did-close is then not sent.
        auto call = [&self](const std::function<void()>& f) {
            if (self->Live() && f) f();
        };
        if (outcome == ShowOutcome::Failed) {
            call(self->RewardedVideoAdActivityDestroyed);
            return;
        }
        if (outcome == ShowOutcome::Completed) {
            // This event does not depend on Live; only the callbacks do.
            AdControl::EmitAd(AdNetwork::Facebook, AdKind::Rewarded, "reward",
                              {{"placement", self->placementId()}});
            call(self->RewardedVideoAdDidSucceed);
        } else {
            call(self->RewardedVideoAdDidFail);
        }
        call(self->RewardedVideoAdDidClose);
    });
    return true;
}

}  // namespace services
