/*
 * Keeps the process-wide AdMob state: whether start-up has completed, and the one rewarded-video
 * object, created on first request.
 */
#include "services/MobileAds.h"

#include "services/RewardBasedVideoAd.h"
#include "services/ServiceClock.h"

namespace services {

namespace {
struct State {
    bool initialized = false;
    std::shared_ptr<RewardBasedVideoAd> rewarded;
};
State state;
}  // namespace

void MobileAds::Initialize(std::function<void()> onComplete) {
    ServiceClock::After(0.2, [onComplete = std::move(onComplete)] {
        // Set before onComplete runs, so the callback already sees initialized() as true.
        state.initialized = true;
        if (onComplete) onComplete();
    });
}

bool MobileAds::initialized() {
    return state.initialized;
}

std::shared_ptr<RewardBasedVideoAd> MobileAds::RewardBasedVideo() {
    if (!state.rewarded) state.rewarded = std::make_shared<RewardBasedVideoAd>();
    return state.rewarded;
}

void MobileAds::Reset() {
    // Drops only this handle: earlier holders keep the old object, and the next request creates a
    // new one.
    state = State{};
}

}  // namespace services
