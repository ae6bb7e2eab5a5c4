#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

// On each rewarded-video button: remembers that this button asked for a video, and runs its
// authored reward when the ad manager announces the reward of the video this button's request
// showed. A request that showed nothing (no video ready, no internet) leaves nothing pending.
// A button on the same object is bound to ShowRewardedVideo(CurrentRewardedVideoAction) when
// the handler wakes.
class SimpleRewardedVideoHandler : public engine::Script {
  public:
    std::string CurrentRewardedVideoAction;  // authored: this button's tag, unique, non-empty
    std::string ButtonClickedAction;         // the pending request's tag; empty when idle
    engine::ActionList RewardedAction;       // authored: the reward

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowRewardedVideo(const std::string& temp);
    void AdsManager_OnRewardedAdShown();

  private:
    engine::Event<>::Subscription subscription_ = 0;
    uint64_t pendingRequest_ = 0;  // the ad manager's number for the pending request's video
};

}  // namespace game
