/*
 * Simulates AdColony's request, delivery, expiry and reward cycle on top of ServiceClock and
 * AdScreen. Configure fills the shared state that requests depend on. RequestInterstitialAd starts
 * a timed load; when it fills, the ad goes to the OnRequestInterstitial listeners and its expiry
 * timer starts. ShowAd spends the ad and hands the screen to AdScreen, whose end callback grants
 * any reward.
 */
#include "services/AdColony.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/ServiceClock.h"

namespace services {

engine::Event<const std::shared_ptr<AdColonyInterstitial>&> AdColony::OnRequestInterstitial;
engine::Event<const std::shared_ptr<AdColonyInterstitial>&> AdColony::OnExpiring;
engine::Event<const std::string&, bool, const std::string&, int> AdColony::OnRewardGranted;

namespace {
struct State {
    bool configured = false;
    std::string appId;
    AdColonyAppOptions options;
    std::vector<std::string> zones;
    int nextAdId = 1;
};
State state;

AdKind KindOfZone(const std::string& zone) {
    // The position in the list decides the kind: with zones {"a", "b"}, "a" is Interstitial and
    // "b" is Rewarded. An unknown zone, or any zone while the list is empty, also counts as
    // Rewarded.
    return !state.zones.empty() && zone == state.zones.front() ? AdKind::Interstitial
                                                               : AdKind::Rewarded;
}
bool KnownZone(const std::string& zone) {
    return !zone.empty() &&
           std::find(state.zones.begin(), state.zones.end(), zone) != state.zones.end();
}
}  // namespace

void AdColony::Configure(const std::string& appId, const AdColonyAppOptions& options,
                         const std::vector<std::string>& zoneIds) {
    // A repeated call replaces the id, options and zones but leaves nextAdId running, so ad ids
    // stay distinct until Reset.
    state.configured = true;
    state.appId = appId;
    state.options = options;
    state.zones = zoneIds;
}

bool AdColony::isConfigured() {
    return state.configured;
}
void AdColony::SetAppOptions(const AdColonyAppOptions& options) {
    state.options = options;
}
const AdColonyAppOptions& AdColony::appOptions() {
    return state.options;
}

void AdColony::RequestInterstitialAd(const std::string& zoneId, const AdColonyAdOptions* options) {
    if (!state.configured) return;
    const AdKind kind = KindOfZone(zoneId);
    // Written before the zone is validated, so a request for an unknown zone still shows up as a
    // "load" event.
    AdControl::EmitAd(AdNetwork::AdColony, kind, "load",
                      {{"zone", zoneId},
                       {"personalised", state.options.personalised()},
                       {"gdprConsent", state.options.gdprConsentString},
                       {"popups", options && (options->showPrePopup || options->showPostPopup)}});
    // Worked out now and captured, so a later Configure does not change the result of a load
    // already under way.
    const bool valid = KnownZone(zoneId) && !state.appId.empty();
    ServiceClock::StartLoad(AdNetwork::AdColony, kind, AdControl::FillDelay(AdNetwork::AdColony),
                            false, [zoneId, valid](bool filled) {
                                if (!filled || !valid) return;  // no fill: AdColony says nothing
                                auto ad = std::make_shared<AdColonyInterstitial>(state.nextAdId++,
                                                                                 zoneId);
                                // The expiry timer holds a weak reference, so it does not keep
                                // alive an ad its owner has dropped; such an ad goes without an
                                // OnExpiring. An ad that has been shown is left alone too.
                                std::weak_ptr<AdColonyInterstitial> weak = ad;
                                ServiceClock::After(kExpirySeconds, [weak] {
                                    auto a = weak.lock();
                                    if (!a || a->timesShown_ > 0) return;
                                    a->expired_ = true;
                                    OnExpiring.Raise(a);
                                });
                                OnRequestInterstitial.Raise(ad);
                            });
}

bool AdColony::ShowAd(const std::shared_ptr<AdColonyInterstitial>& ad) {
    if (!ad) return false;
    if (ad->expired_) {
        engine::Log::Warning("AdColony: the ad for zone " + ad->zoneId() + " has expired");
        return false;
    }
    if (ad->timesShown_ > 0) {
        engine::Log::Warning("AdColony: the ad for zone " + ad->zoneId() +
                             " was shown already; request a new one");
        return false;
    }
    // Tested before timesShown_ goes up, so a show refused because the screen is taken does not
    // spend the ad.
    if (AdScreen::showing()) {
        engine::Log::Warning("AdColony: the ad for zone " + ad->zoneId() +
                             " cannot show while another ad is up");
        return false;
    }
    ++ad->timesShown_;
    const AdKind kind = KindOfZone(ad->zoneId());
    // The callback captures copies of the zone and kind, so it does not depend on the ad object,
    // which the caller may release while the card is up.
    const std::string zone = ad->zoneId();
    AdScreen::Present(AdNetwork::AdColony, kind, [zone, kind](ShowOutcome outcome) {
        // An interstitial, or a rewarded ad that was skipped, closed early or failed, grants
        // nothing. AdScreen writes "close" after this callback, so a rewarded show logs "show",
        // "reward", "close".
        if (kind != AdKind::Rewarded || outcome != ShowOutcome::Completed) return;
        AdControl::EmitAd(AdNetwork::AdColony, kind, "reward", {{"zone", zone}});
        OnRewardGranted.Raise(zone, true, "coins", 1);
    });
    return true;
}

void AdColony::Reset() {
    // Ids start from 1 again, and the listeners go too, so they must be added anew afterwards.
    state = State{};
    OnRequestInterstitial.Clear();
    OnExpiring.Clear();
    OnRewardGranted.Clear();
}

}  // namespace services
