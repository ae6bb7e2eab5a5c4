#pragma once

#include <cstdint>

namespace game {

// The network priority list of rewarded videos. Its numbering is its own, not the
// interstitial placements'.
struct RewardedAds {
    // Any other value in a slot shows nothing.
    enum class AdPriority : int32_t { Qubix = 0, AdColony = 1, Facebook = 2, Admob = 3 };

    AdPriority FirstPriority = AdPriority::Qubix;
    AdPriority SecondPriority = AdPriority::Qubix;
    AdPriority ThirdPriority = AdPriority::Qubix;
    AdPriority ForuthPriority = AdPriority::Qubix;
    AdPriority FifthPriority = AdPriority::Qubix;
};

}  // namespace game
