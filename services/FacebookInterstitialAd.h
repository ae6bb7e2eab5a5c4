#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/ServiceClock.h"

namespace services {

// A Facebook Audience Network interstitial: one load, one show. Create it with
// std::make_shared. Registered with a scene object, it stops notifying once that object is
// destroyed. A disposed object must never be loaded or shown again: doing so throws.
class FacebookInterstitialAd : public std::enable_shared_from_this<FacebookInterstitialAd> {
  public:
    explicit FacebookInterstitialAd(std::string placementId)
        : placementId_(std::move(placementId)) {}
    ~FacebookInterstitialAd();
    FacebookInterstitialAd(const FacebookInterstitialAd&) = delete;
    FacebookInterstitialAd& operator=(const FacebookInterstitialAd&) = delete;

    void Register(engine::GameObject& owner) {
        owner_ = &owner;
        registered_ = true;
    }
    void LoadAd();
    bool IsValid() const { return loaded_ && !disposed_; }
    // False when nothing is loaded.
    bool Show();
    void Dispose();

    std::function<void()> InterstitialAdDidLoad;
    std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
    std::function<void()> InterstitialAdDidClose;

    const std::string& placementId() const { return placementId_; }
    bool disposed() const { return disposed_; }

  private:
    bool OwnerGone() const { return registered_ && !owner_; }

    std::string placementId_;
    engine::Ref<engine::GameObject> owner_;
    bool registered_ = false;
    bool loaded_ = false;
    bool disposed_ = false;
    ServiceClock::TimerId load_ = 0;
};

}  // namespace services
