#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "services/AdRequest.h"
#include "services/ServiceClock.h"

namespace services {

// What AdMob pays for a rewarded video watched to its end.
struct Reward {
    std::string type;
    double amount = 0;
};

// AdMob's shared rewarded-video object (MobileAds::RewardBasedVideo()). Its notifications are
// events: every attachment stays for the life of the object.
class RewardBasedVideoAd : public std::enable_shared_from_this<RewardBasedVideoAd> {
  public:
    RewardBasedVideoAd() = default;
    ~RewardBasedVideoAd();
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    // Shows the loaded video. False (and nothing happens) when none is loaded or another
    // full-screen ad is up; the load is kept then.
    bool Show();

    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<const Reward&> OnAdRewarded;  // watched to the end
    engine::Event<> OnAdClosed;

  private:
    bool loaded_ = false;
    ServiceClock::TimerId load_ = 0;
};

}  // namespace services
