#include "services/Services.h"

#include "engine/automation/Automation.h"
#include "services/AdColony.h"
#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/Analytics.h"
#include "services/AudienceNetwork.h"
#include "services/MobileAds.h"
#include "services/QubixAds.h"
#include "services/ServiceClock.h"
#include "services/SocialSdk.h"

namespace services {

void Services::RegisterAutomation() {
    engine::Automation::RegisterCommand("ads", [](const std::vector<std::string>& a) {
        if (a.size() == 2 && a[0] == "outcome") {
            const auto outcome = OutcomeFromName(a[1]);
            if (!outcome) return engine::CommandResult::Fail("unknown ad outcome '" + a[1] + "'");
            AdControl::SetNextOutcome(*outcome);
            return engine::CommandResult::Ok();
        }
        if (a.size() != 3) return engine::CommandResult::Fail("'ads' takes NETWORK KIND STATE");
        const bool all = a[0] == "all";
        const auto network = NetworkFromName(a[0]);
        const auto kind = KindFromName(a[1]);
        const auto mode = FillModeFromName(a[2]);
        if (!network && !all)
            return engine::CommandResult::Fail("unknown ad network '" + a[0] + "'");
        if (!kind) return engine::CommandResult::Fail("unknown ad kind '" + a[1] + "'");
        if (!mode) return engine::CommandResult::Fail("unknown ad state '" + a[2] + "'");
        if (!all) {
            AdControl::SetFill(*network, *kind, *mode);
            return engine::CommandResult::Ok();
        }
        for (AdNetwork n :
             {AdNetwork::Admob, AdNetwork::Qubix, AdNetwork::Facebook, AdNetwork::AdColony})
            AdControl::SetFill(n, *kind, *mode);
        return engine::CommandResult::Ok();
    });
    // [{"network":"qubix","kind":"rewarded"}] while that video covers the game; [] otherwise.
    engine::Automation::RegisterQuery("ads-showing", [](const std::string&, std::string&) {
        engine::EventValue::List out;
        for (const auto& ad : AdScreen::fullScreen())
            out.emplace_back(engine::EventValue::Fields{{"network", NetworkName(ad.network)},
                                                        {"kind", KindName(ad.kind)}});
        return engine::EventValue(std::move(out));
    });
    // [{"network":"admob","position":1}] per strip on screen.
    engine::Automation::RegisterQuery("banners", [](const std::string&, std::string&) {
        engine::EventValue::List out;
        for (const auto& b : AdScreen::banners())
            out.emplace_back(engine::EventValue::Fields{{"network", NetworkName(b.network)},
                                                        {"position", b.position}});
        return engine::EventValue(std::move(out));
    });
}

void Services::ResetAll() {
    ServiceClock::Reset();
    AdControl::Reset();
    AdScreen::Reset();
    MobileAds::Reset();
    QubixAds::Reset();
    AudienceNetwork::Reset();
    AdColony::Reset();
    SocialSdk::Reset();
    Analytics::Reset();
}

}  // namespace services
