#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/AdRequest.h"
#include "services/ServiceClock.h"

namespace services {

// An AdMob banner view. It shows itself once loaded unless it was hidden, as the service
// does. Its strip stays on screen until Hide() or Destroy(), or until the view itself goes
// (the last handle dropped): a strip never outlives its view. Loading or showing a destroyed
// view is refused with a warning (false); hiding it does nothing.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    BannerView(std::string adUnitId, AdSize size, int position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    bool LoadAd(const AdRequest& request);
    bool Show();
    void Hide();
    void Destroy();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    int position() const { return position_; }  // AdMob position code
    bool loaded() const { return loaded_; }
    bool onScreen() const { return strip_ != 0; }
    bool destroyed() const { return destroyed_; }

  private:
    void UpdateStrip();

    std::string adUnitId_;
    AdSize size_;
    int position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    int strip_ = 0;  // AdScreen banner id while on screen
    ServiceClock::TimerId load_ = 0;
};

}  // namespace services
