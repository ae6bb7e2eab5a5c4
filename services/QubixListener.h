#pragma once

#include <string>

namespace services {

// How a Qubix placement's show ended.
enum class QubixShowResult { Failed, Skipped, Finished };

// The Qubix network reports to its listeners. Placements: "video" (interstitial) and
// "rewardedVideo".
class QubixListener {
  public:
    virtual ~QubixListener() = default;
    virtual void OnQubixAdsReady(const std::string& placementId) = 0;
    virtual void OnQubixAdsDidError(const std::string& message) = 0;
    virtual void OnQubixAdsDidStart(const std::string& placementId) = 0;
    virtual void OnQubixAdsDidFinish(const std::string& placementId, QubixShowResult result) = 0;
};

}  // namespace services
