#pragma once

#include <string>

namespace services {

// An ad AdColony delivered for a zone. AdColony::ShowAd shows it.
class AdColonyInterstitial {
  public:
    AdColonyInterstitial(int id, std::string zoneId) : id_(id), zoneId_(std::move(zoneId)) {}

    int id() const { return id_; }
    const std::string& zoneId() const { return zoneId_; }
    bool expired() const { return expired_; }
    int timesShown() const { return timesShown_; }

  private:
    friend class AdColony;
    int id_;
    std::string zoneId_;
    bool expired_ = false;
    int timesShown_ = 0;
};

}  // namespace services
