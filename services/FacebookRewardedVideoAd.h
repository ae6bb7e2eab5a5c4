#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/ServiceClock.h"

namespace services {

// A Facebook Audience Network rewarded video: one load, one show. Create it with
// std::make_shared. After a show it reports, in order: will-log-impression, then (watched to
// the end) did-succeed or (skipped, closed) did-fail, then did-close; a video whose activity
// is lost reports activity-destroyed instead of did-close. A disposed object must never be
// loaded or shown again: doing so throws.
class FacebookRewardedVideoAd : public std::enable_shared_from_this<FacebookRewardedVideoAd> {
  public:
    explicit FacebookRewardedVideoAd(std::string placementId)
        : placementId_(std::move(placementId)) {}
    ~FacebookRewardedVideoAd();
    FacebookRewardedVideoAd(const FacebookRewardedVideoAd&) = delete;
    FacebookRewardedVideoAd& operator=(const FacebookRewardedVideoAd&) = delete;

    void Register(engine::GameObject& owner) {
        owner_ = &owner;
        registered_ = true;
    }
    void LoadAd();
    bool IsValid() const { return loaded_ && !disposed_; }
    // False when nothing is loaded.
    bool Show();
    void Dispose();

    std::function<void()> RewardedVideoAdDidLoad;
    std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
    std::function<void()> RewardedVideoAdWillLogImpression;
    std::function<void()> RewardedVideoAdDidClick;
    std::function<void()> RewardedVideoAdDidSucceed;  // the server validated the reward
    std::function<void()> RewardedVideoAdDidFail;     // not validated, or no answer
    std::function<void()> RewardedVideoAdDidClose;
    std::function<void()> RewardedVideoAdActivityDestroyed;

    const std::string& placementId() const { return placementId_; }
    bool disposed() const { return disposed_; }
    bool loaded() const { return loaded_; }

  private:
    bool Live() const { return !disposed_ && !(registered_ && !owner_); }

    std::string placementId_;
    engine::Ref<engine::GameObject> owner_;
    bool registered_ = false;
    bool loaded_ = false;
    bool disposed_ = false;
    ServiceClock::TimerId load_ = 0;
};

}  // namespace services
