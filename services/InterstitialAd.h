#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/AdRequest.h"
#include "services/ServiceClock.h"

namespace services {

// An AdMob interstitial: one load, one show. Create it with std::make_shared; a load in flight
// is dropped with the object. Showing one that is not loaded, or while another full-screen ad
// is up, does nothing; a load or show after Destroy() is refused with a warning.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
  public:
    explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // False (with a warning) when the ad was destroyed: nothing loads.
    bool LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // False when destroyed, when nothing is loaded or when another full-screen ad is up (the
    // load is kept then).
    bool Show();
    void Destroy();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }

  private:
    std::string adUnitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    ServiceClock::TimerId load_ = 0;
};

}  // namespace services
