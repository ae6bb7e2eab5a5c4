#include "services/Services.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/runtime/ProcessState.h"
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

namespace {

// What an `ads` line asks: the next video's outcome, or a fill mode for a network's kind.
struct AdsSteer {
    std::optional<ShowOutcome> outcome;  // ads outcome O
    std::optional<AdNetwork> network;    // empty with a kind: every network ("all")
    AdKind kind = AdKind::Interstitial;
    FillMode mode = FillMode::Auto;
};

// ads NETWORK KIND STATE | ads outcome O, in the stand-ins' own names (AdTypes): read once
// when the script is checked and again, the same way, when the line runs.
bool ReadAds(const std::vector<std::string>& a, AdsSteer& steer, std::string& error) {
    // Needs exactly two words; a bare "ads outcome" falls through to the three-argument error.
    if (a.size() == 2 && a[0] == "outcome") {
        steer.outcome = OutcomeFromName(a[1]);
        if (steer.outcome) return true;
        error = "'ads outcome' takes completed, skipped, failed or closed";
        return false;
    }
    if (a.size() != 3) {
        error = "'ads' takes 3 arguments";
        return false;
    }
    // For "all" the network stays empty, which Ads later takes as every network in its list. "ads
    // all rewarded empty" thus gives no network, the kind rewarded and the mode empty.
    steer.network = NetworkFromName(a[0]);
    const auto kind = KindFromName(a[1]);
    const auto mode = FillModeFromName(a[2]);
    // Only the first wrong word is reported, in the order network, kind, state.
    if (!steer.network && a[0] != "all")
        error = "unknown ad network '" + a[0] + "'";
    else if (!kind)
        error = "unknown ad kind '" + a[1] + "'";
    else if (!mode)
        error = "unknown ad state '" + a[2] + "'";
    // The caller must pass error in empty, as text left from before would reject a valid line.
    // Past this point kind and mode both hold a value, because a missing one has set error.
    if (!error.empty()) return false;
    steer.kind = *kind;
    steer.mode = *mode;
    return true;
}

bool AdsGrammar(const engine::AutomationLine& l, std::string& error) {
    AdsSteer steer;
    // What was read is thrown away: checking a script must not steer the networks yet.
    return ReadAds(l.args, steer, error);
}

engine::CommandResult Ads(const std::vector<std::string>& a) {
    AdsSteer steer;
    std::string error;
    if (!ReadAds(a, steer, error)) return engine::CommandResult::Fail(error);
    // Tested first, because an outcome line leaves the network empty too and would otherwise be
    // taken for "all".
    if (steer.outcome) {
        AdControl::SetNextOutcome(*steer.outcome);
    } else if (steer.network) {
        AdControl::SetFill(*steer.network, steer.kind, steer.mode);
    } else {
        // "all" reaches the networks named here, so a new one has to be added to this list as
        // well.
        for (AdNetwork n :
             {AdNetwork::Admob, AdNetwork::Qubix, AdNetwork::Facebook, AdNetwork::AdColony})
            AdControl::SetFill(n, steer.kind, steer.mode);
    }
    return engine::CommandResult::Ok();
}

}  // namespace

void Services::RegisterAutomation() {
    engine::Automation::RegisterCommand({.name = "ads", .grammar = AdsGrammar, .handler = Ads});
    // [{"network":"qubix","kind":"rewarded"}] while that video covers the game; [] otherwise.
    engine::Automation::RegisterQuery(
        "ads-showing", engine::QueryArg::None, [](const std::string&, std::string&) {
            engine::EventValue::List out;
            for (const auto& ad : AdScreen::fullScreen())
                out.emplace_back(engine::EventValue::Fields{{"network", NetworkName(ad.network)},
                                                            {"kind", KindName(ad.kind)}});
            return engine::EventValue(std::move(out));
        });
    // [{"network":"admob","position":1}] per strip on screen.
    engine::Automation::RegisterQuery(
        "banners", engine::QueryArg::None, [](const std::string&, std::string&) {
            engine::EventValue::List out;
            for (const auto& b : AdScreen::banners())
                out.emplace_back(engine::EventValue::Fields{{"network", NetworkName(b.network)},
                                                            {"position", b.position}});
            return engine::EventValue(std::move(out));
        });
}

void Services::ResetAll() {
    // Goes first, so queued timers and loads are dropped before the states they would report to
    // are reset.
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

void Services::RegisterReset() {
    engine::ProcessState::OnReset("services", &Services::ResetAll);
}

}  // namespace services
