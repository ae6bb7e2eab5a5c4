#pragma once

#include <functional>
#include <memory>

namespace services {

class RewardBasedVideoAd;

// The AdMob mobile-ads service. Loads work before initialisation too (the service then starts
// itself), as the real one does; Initialize only reports completion.
class MobileAds {
  public:
    static void Initialize(std::function<void()> onComplete);
    static bool initialized();
    // The service's single shared rewarded-video object.
    static std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo();
    static void Reset();
};

}  // namespace services
