#pragma once

#include <cstdint>

namespace game {

// The network priority list of one interstitial placement: five slots, tried in order.
struct AdsDisplayProperties {
    // Any other value in a slot shows nothing.
    enum class AdPriority : int32_t { Admob = 0, Qubix = 1, Facebook = 2, AdColony = 3 };

    AdPriority FirstPriority = AdPriority::Admob;
    AdPriority SecondPriority = AdPriority::Admob;
    AdPriority ThirdPriority = AdPriority::Admob;
    AdPriority FourthPriority = AdPriority::Admob;
    AdPriority FifthPriority = AdPriority::Admob;
};

}  // namespace game
