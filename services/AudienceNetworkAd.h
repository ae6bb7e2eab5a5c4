#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "services/AdTypes.h"
#include "services/ServiceClock.h"

namespace services {

// What an Audience Network interstitial and rewarded video share: the placement, one load at a
// time, the scene object it may be registered with (it stops notifying once that object is
// destroyed) and disposal. Create one with std::make_shared. A disposed ad must never be
// loaded or shown again: doing so is refused with a warning.
class AudienceNetworkAd : public std::enable_shared_from_this<AudienceNetworkAd> {
  public:
    virtual ~AudienceNetworkAd();
    AudienceNetworkAd(const AudienceNetworkAd&) = delete;
    AudienceNetworkAd& operator=(const AudienceNetworkAd&) = delete;

    void Register(engine::GameObject& owner) {
        owner_ = &owner;
        registered_ = true;
    }
    // False (with a warning) when disposed: nothing loads.
    bool LoadAd();
    bool IsValid() const { return loaded_ && !disposed_; }
    void Dispose();

    const std::string& placementId() const { return placementId_; }
    bool disposed() const { return disposed_; }
    bool loaded() const { return loaded_; }

  protected:
    // `noun` names the kind in messages ("interstitial").
    AudienceNetworkAd(std::string placementId, AdKind kind, const char* noun)
        : placementId_(std::move(placementId)), kind_(kind), noun_(noun) {}

    // Whether it still tells the game anything.
    bool Live() const { return !disposed_ && !(registered_ && !owner_); }
    // The start of a show: false when disposed (with a warning), nothing is loaded or another
    // full-screen ad is up (the load is kept), else the load is used up.
    bool TakeLoaded();
    // The load's outcome, told only while Live.
    virtual void DidLoad() = 0;
    virtual void DidFailWithError(const std::string& error) = 0;

  private:
    void LoadEnded(bool filled);

    std::string placementId_;
    AdKind kind_;
    const char* noun_;
    engine::Ref<engine::GameObject> owner_;
    bool registered_ = false;
    bool loaded_ = false;
    bool disposed_ = false;
    ServiceClock::TimerId load_ = 0;
};

}  // namespace services
