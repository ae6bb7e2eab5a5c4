/*
 * Runs the Qubix network as one process-wide state of placements and listeners. Initialize starts
 * loading the two placements; a fill marks a placement ready and tells the listeners, Show spends
 * it and presents the ad, and the ad's end reports a result and starts the next load. Listeners
 * are raw pointers that are not owned, so each must be removed before it is destroyed. Consent is
 * read as a load starts, so a change first counts for the next load.
 */
#include "services/QubixAds.h"

#include <algorithm>
#include <map>
#include <vector>

#include "services/AdControl.h"
#include "services/AdScreen.h"
#include "services/ServiceClock.h"

namespace services {

namespace {
struct Placement {
    bool ready = false;
    ServiceClock::TimerId load = 0;
};

struct State {
    std::vector<QubixListener*> listeners;
    bool initialized = false;
    bool testMode = false;
    bool consent = false;
    std::string gameId;
    std::map<std::string, Placement> placements;
};
State state;

AdKind KindOf(const std::string& placement) {
    return placement == QubixAds::kRewardedVideo ? AdKind::Rewarded : AdKind::Interstitial;
}

// Listeners present when the notification began; one removed meanwhile is skipped.
template <class F>
void Notify(F&& f) {
    // Iterates a copy because a callback may add or remove listeners, which could invalidate
    // iterators into the live vector. With A and B registered, if A removes B during its call, B
    // fails the find and is skipped; a listener added meanwhile waits for the next notification.
    const auto snapshot = state.listeners;
    for (QubixListener* l : snapshot)
        if (std::find(state.listeners.begin(), state.listeners.end(), l) != state.listeners.end())
            f(*l);
}

void LoadPlacement(const std::string& id) {
    Placement& p = state.placements[id];
    ServiceClock::Cancel(p.load);
    p.ready = false;
    AdControl::EmitAd(
        AdNetwork::Qubix, KindOf(id), "load",
        {{"placement", id}, {"personalised", state.consent}, {"test", state.testMode}});
    // The network keeps trying while it has nothing to fill with.
    p.load = ServiceClock::StartLoad(AdNetwork::Qubix, KindOf(id),
                                     AdControl::FillDelay(AdNetwork::Qubix), true, [id](bool) {
                                         // Looks the placement up again by id, since Reset
                                         // replaces the map and a captured reference could dangle.
                                         Placement& pl = state.placements[id];
                                         pl.load = 0;
                                         pl.ready = true;
                                         // ready is set before this, so a listener may call Show
                                         // from OnQubixAdsReady.
                                         Notify([&](QubixListener& l) { l.OnQubixAdsReady(id); });
                                     });
}
}  // namespace

void QubixAds::AddListener(QubixListener& listener) {
    if (std::find(state.listeners.begin(), state.listeners.end(), &listener) ==
        state.listeners.end())
        state.listeners.push_back(&listener);
}

void QubixAds::RemoveListener(QubixListener& listener) {
    std::erase(state.listeners, &listener);
}

void QubixAds::Initialize(const std::string& gameId, bool testMode) {
    // Only the first call counts: after one with an empty game id, a later valid id is ignored
    // until Reset.
    if (state.initialized) return;
    state.initialized = true;
    state.gameId = gameId;
    state.testMode = testMode;
    if (gameId.empty()) {
        // An unknown game: the network never has anything to show.
        ServiceClock::After(
            0.5, [] { Notify([](QubixListener& l) { l.OnQubixAdsDidError("Invalid game id"); }); });
        return;
    }
    LoadPlacement(kVideo);
    LoadPlacement(kRewardedVideo);
}

bool QubixAds::isInitialized() {
    return state.initialized;
}
bool QubixAds::isTestMode() {
    return state.testMode;
}

bool QubixAds::IsReady(const std::string& placementId) {
    auto it = state.placements.find(placementId);
    return it != state.placements.end() && it->second.ready;
}

bool QubixAds::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        Notify([&](QubixListener& l) {
            l.OnQubixAdsDidError("Placement " + placementId + " is not ready to show");
        });
        return false;
    }
    if (AdScreen::showing()) {
        Notify([&](QubixListener& l) {
            l.OnQubixAdsDidError("Placement " + placementId +
                                 " cannot show while another ad is showing");
        });
        return false;
    }
    // Spent before OnQubixAdsDidStart, so a listener that calls Show again for this placement gets
    // the not-ready error.
    state.placements[placementId].ready = false;
    const AdKind kind = KindOf(placementId);
    Notify([&](QubixListener& l) { l.OnQubixAdsDidStart(placementId); });
    AdScreen::Present(AdNetwork::Qubix, kind, [placementId, kind](ShowOutcome outcome) {
        // Completed keeps Finished, while Skipped and Closed both become Skipped, so a rewarded ad
        // closed early emits no "reward".
        QubixShowResult result = QubixShowResult::Finished;
        if (outcome == ShowOutcome::Skipped || outcome == ShowOutcome::Closed)
            result = QubixShowResult::Skipped;
        if (outcome == ShowOutcome::Failed) result = QubixShowResult::Failed;
        if (result == QubixShowResult::Finished && kind == AdKind::Rewarded)
            AdControl::EmitAd(AdNetwork::Qubix, kind, "reward", {{"placement", placementId}});
        Notify([&](QubixListener& l) { l.OnQubixAdsDidFinish(placementId, result); });
        // Runs whatever the outcome, and after the listeners have heard the finish, so the
        // placement is not yet ready while they handle it.
        LoadPlacement(placementId);
    });
    return true;
}

void QubixAds::SetConsent(bool consent) {
    state.consent = consent;
}

void QubixAds::Reset() {
    state = State{};
}

}  // namespace services
