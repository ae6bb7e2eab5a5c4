/*
 * Holds the settings that steer simulated ads in one shared state and writes the "ad" events. Fill
 * modes persist per network and kind until Reset, while the next outcome is a single slot shared
 * by all networks, which AdScreen::Present consumes.
 */
#include "services/AdControl.h"

#include <map>
#include <utility>

#include "engine/core/EventStream.h"

namespace services {

namespace {
struct State {
    std::map<std::pair<AdNetwork, AdKind>, FillMode> modes;
    ShowOutcome nextOutcome = ShowOutcome::Completed;
};
State state;
}  // namespace

void AdControl::SetFill(AdNetwork network, AdKind kind, FillMode mode) {
    state.modes[{network, kind}] = mode;
}

FillMode AdControl::fill(AdNetwork network, AdKind kind) {
    auto it = state.modes.find({network, kind});
    // A pair that was never set reads as Auto, and find keeps the lookup from adding an entry.
    return it == state.modes.end() ? FillMode::Auto : it->second;
}

void AdControl::SetNextOutcome(ShowOutcome outcome) {
    state.nextOutcome = outcome;
}

ShowOutcome AdControl::TakeNextOutcome() {
    // Reads and resets in one step: after SetNextOutcome(Skipped) the first call returns Skipped
    // and the second Completed. Use peekNextOutcome to look without consuming.
    return std::exchange(state.nextOutcome, ShowOutcome::Completed);
}

ShowOutcome AdControl::peekNextOutcome() {
    return state.nextOutcome;
}

double AdControl::FillDelay(AdNetwork network) {
    switch (network) {
        case AdNetwork::Admob:
            return 1.0;
        case AdNetwork::Qubix:
            return 1.5;
        case AdNetwork::Facebook:
            return 2.0;
        case AdNetwork::AdColony:
            return 2.5;
    }
    return 1.0;
}

void AdControl::EmitAd(AdNetwork network, AdKind kind, const char* action,
                       engine::EventValue::Fields extra) {
    engine::EventValue::Fields fields{
        {"network", NetworkName(network)}, {"kind", KindName(kind)}, {"action", action}};
    // Extras are appended after the three fixed fields, in the caller's order.
    for (auto& f : extra) fields.push_back(std::move(f));
    engine::EventStream::Emit("ad", std::move(fields));
}

void AdControl::Reset() {
    state = State{};
}

}  // namespace services
