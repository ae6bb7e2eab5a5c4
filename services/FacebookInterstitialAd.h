#pragma once

#include <functional>
#include <string>

#include "services/AudienceNetworkAd.h"

namespace services {

// A Facebook Audience Network interstitial: one load, one show. Create it with
// std::make_shared. Registered with a scene object, it stops notifying once that object is
// destroyed. A disposed object must never be loaded or shown again: doing so is refused with a
// warning.
class FacebookInterstitialAd : public AudienceNetworkAd {
  public:
    explicit FacebookInterstitialAd(std::string placementId)
        : AudienceNetworkAd(std::move(placementId), AdKind::Interstitial, "interstitial") {}

    // False when nothing is loaded or another full-screen ad is up (the load is kept then).
    bool Show();

    std::function<void()> InterstitialAdDidLoad;
    std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdDidClose;

  private:
    void DidLoad() override {
        if (InterstitialAdDidLoad) InterstitialAdDidLoad();
    }
    void DidFailWithError(const std::string& error) override {
        if (InterstitialAdDidFailWithError) InterstitialAdDidFailWithError(error);
    }
};

}  // namespace services
