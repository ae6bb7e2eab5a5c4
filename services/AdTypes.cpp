/*
 * Converts the ad enums to the lower-case names used in events and automation, and back. The two
 * directions are separate hand-written lists, so a new enumerator or a changed string has to be
 * entered in both for a round trip to hold. Naming a value always yields a string, while parsing
 * can fail and then gives an empty optional. FillMode is only parsed here.
 */
#include "services/AdTypes.h"

namespace services {

const char* NetworkName(AdNetwork network) {
    switch (network) {
        case AdNetwork::Admob:
            return "admob";
        case AdNetwork::Qubix:
            return "qubix";
        case AdNetwork::Facebook:
            return "facebook";
        case AdNetwork::AdColony:
            return "adcolony";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the fallback keeps
    // the result non-null.
    return "admob";
}

const char* KindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Banner:
            return "banner";
    }
    return "interstitial";
}

const char* OutcomeName(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Completed:
            return "completed";
        case ShowOutcome::Skipped:
            return "skipped";
        case ShowOutcome::Failed:
            return "failed";
        case ShowOutcome::Closed:
            return "closed";
    }
    return "completed";
}

// The match is exact and case-sensitive: "qubix" gives AdNetwork::Qubix, while "Qubix" gives
// nullopt.
std::optional<AdNetwork> NetworkFromName(std::string_view n) {
    if (n == "admob") return AdNetwork::Admob;
    if (n == "qubix") return AdNetwork::Qubix;
    if (n == "facebook") return AdNetwork::Facebook;
    if (n == "adcolony") return AdNetwork::AdColony;
    return std::nullopt;
}

std::optional<AdKind> KindFromName(std::string_view n) {
    if (n == "interstitial") return AdKind::Interstitial;
    if (n == "rewarded") return AdKind::Rewarded;
    if (n == "banner") return AdKind::Banner;
    return std::nullopt;
}

std::optional<FillMode> FillModeFromName(std::string_view n) {
    if (n == "auto") return FillMode::Auto;
    if (n == "ready") return FillMode::Ready;
    if (n == "empty") return FillMode::Empty;
    return std::nullopt;
}

std::optional<ShowOutcome> OutcomeFromName(std::string_view n) {
    if (n == "completed") return ShowOutcome::Completed;
    if (n == "skipped") return ShowOutcome::Skipped;
    if (n == "failed") return ShowOutcome::Failed;
    if (n == "closed") return ShowOutcome::Closed;
    return std::nullopt;
}

}  // namespace services
