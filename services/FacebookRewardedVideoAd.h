#pragma once

#include <functional>
#include <string>

#include "services/AudienceNetworkAd.h"

namespace services {

// A Facebook Audience Network rewarded video: one load, one show. Create it with
// std::make_shared. After a show it reports, in order: will-log-impression, then (watched to
// the end) did-succeed or (skipped, closed) did-fail, then did-close; a video whose activity
// is lost reports activity-destroyed instead of did-close. A disposed object must never be
// loaded or shown again: doing so is refused with a warning.
class FacebookRewardedVideoAd : public AudienceNetworkAd {
  public:
    explicit FacebookRewardedVideoAd(std::string placementId)
        : AudienceNetworkAd(std::move(placementId), AdKind::Rewarded, "rewarded video") {}

    // False when nothing is loaded or another full-screen ad is up (the load is kept then).
    bool Show();

    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
    std::function<void()> RewardedVideoAdWillLogImpression;
    std::function<void()> RewardedVideoAdDidClick;
    std::function<void()> RewardedVideoAdDidSucceed;  // the server validated the reward
    std::function<void()> RewardedVideoAdDidFail;     // not validated, or no answer
    std::function<void()> RewardedVideoAdDidClose;
    std::function<void()> RewardedVideoAdActivityDestroyed;

  private:
    void DidLoad() override {
        if (RewardedVideoAdDidLoad) RewardedVideoAdDidLoad();
    }
    void DidFailWithError(const std::string& error) override {
        if (RewardedVideoAdDidFailWithError) RewardedVideoAdDidFailWithError(error);
    }
};

}  // namespace services
