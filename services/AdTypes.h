#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// The four ad networks the game talks to, and what kind of advertisement a load or show is.
// Automation and the "ad" events name them in lower case ("admob", "interstitial").
enum class AdNetwork { Admob, Qubix, Facebook, AdColony };
enum class AdKind { Interstitial, Rewarded, Banner };

// How the stand-in network answers loads (automation `ads NETWORK KIND STATE`).
enum class FillMode {
    Auto,   // a load fills after the network's short delay
    Ready,  // a load fills at the next pump
    Empty,  // a load never fills
};

// How a shown video ends (automation `ads outcome O`).
enum class ShowOutcome {
    Completed,  // watched to the end: rewarded formats pay
    Skipped,    // skipped part way
    Failed,     // the ad could not play to its end (a crash of its player, a lost activity)
    Closed,     // closed at once with its close button
};

const char* NetworkName(AdNetwork network);
const char* KindName(AdKind kind);
const char* OutcomeName(ShowOutcome outcome);
std::optional<AdNetwork> NetworkFromName(std::string_view name);
std::optional<AdKind> KindFromName(std::string_view name);
std::optional<FillMode> FillModeFromName(std::string_view name);
std::optional<ShowOutcome> OutcomeFromName(std::string_view name);

}  // namespace services
