#pragma once

#include <string>

#include "services/QubixListener.h"

namespace services {

// The Qubix network of the engine's vendor. Once initialised it loads its two placements by
// itself, reports each one ready through the listeners, and loads a placement again after it
// was shown.
class QubixAds {
  public:
    static constexpr const char* kVideo = "video";
    static constexpr const char* kRewardedVideo = "rewardedVideo";

    // A listener must be removed before it goes away (the network keeps the address only).
    static void AddListener(QubixListener& listener);
    static void RemoveListener(QubixListener& listener);

    static void Initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static bool isTestMode();
    static bool IsReady(const std::string& placementId);
    // Shows a ready placement. An unknown or unready one, or any while another full-screen ad
    // is up, reports an error to the listeners and gives false; a ready one stays ready then.
    static bool Show(const std::string& placementId);

    // The player's consent to personalised ads (the "gdpr.consent" metadata).
    static void SetConsent(bool consent);

    static void Reset();
};

}  // namespace services
