#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "services/AdColonyInterstitial.h"
#include "services/AdColonyTypes.h"

namespace services {

// AdColony. Configured once with the application, its options and its zones: the first zone
// is served as interstitials, the others as rewarded zones (automation steers them as
// `adcolony interstitial` and `adcolony rewarded`). Requests before configuration are ignored.
// A rewarded zone's video watched to its end grants a reward; a delivered ad that is not shown
// for kExpirySeconds expires. An ad shows once: a shown ad is spent, and showing it again, or
// an expired one, fails.
class AdColony {
  public:
    static constexpr double kExpirySeconds = 1800;

    static void Configure(const std::string& appId, const AdColonyAppOptions& options,
                          const std::vector<std::string>& zoneIds);
    static bool isConfigured();
    static void SetAppOptions(const AdColonyAppOptions& options);
    static const AdColonyAppOptions& appOptions();
    // `options` may be null (no ad options).
    static void RequestInterstitialAd(const std::string& zoneId, const AdColonyAdOptions* options);
    // False (with a warning) for no ad, an expired or spent one, or while another full-screen
    // ad is up.
    static bool ShowAd(const std::shared_ptr<AdColonyInterstitial>& ad);

    static engine::Event<const std::shared_ptr<AdColonyInterstitial>&> OnRequestInterstitial;
    static engine::Event<const std::shared_ptr<AdColonyInterstitial>&> OnExpiring;
    // zone, success, reward name, amount
    static engine::Event<const std::string&, bool, const std::string&, int> OnRewardGranted;

    static void Reset();
};

}  // namespace services
