#include "game/ads/SimpleRewardedVideoHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/shell/SoundManager.h"

namespace game {

void SimpleRewardedVideoHandler::Awake() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    engine::Ref<SimpleRewardedVideoHandler> self = this;
    button->onClick.Add([self] {
        SimpleRewardedVideoHandler* h = self.get();
        if (!h) return;
        // A click comes from the pointer, not from a component hook: catch what an ad network
        // throws here, as the world does for hooks.
        engine::World::Current().Guarded(
            *h, "ShowRewardedVideo", [h] { h->ShowRewardedVideo(h->CurrentRewardedVideoAction); });
    });
}

void SimpleRewardedVideoHandler::OnEnable() {
    if (subscription_ != 0) return;
    engine::Ref<SimpleRewardedVideoHandler> self = this;
    subscription_ = AdsManager::OnRewardedAdShown.Subscribe([self] {
        if (SimpleRewardedVideoHandler* h = self.get()) h->AdsManager_OnRewardedAdShown();
    });
}

void SimpleRewardedVideoHandler::OnDisable() {
    AdsManager::OnRewardedAdShown.Unsubscribe(subscription_);
    subscription_ = 0;
}

void SimpleRewardedVideoHandler::ShowRewardedVideo(const std::string& temp) {
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->PlayButtonSound();
    ButtonClickedAction = temp;
    pendingRequest_ = 0;
    if (AdsManager* ads = AdsManager::Instance.get()) pendingRequest_ = ads->ShowRewardedAd();
    // No video came up: nothing is pending, and no later reward is this button's.
    if (pendingRequest_ == 0) ButtonClickedAction.clear();
}

void SimpleRewardedVideoHandler::AdsManager_OnRewardedAdShown() {
    if (ButtonClickedAction != CurrentRewardedVideoAction) return;
    // Only the reward of the video this button's own request showed.
    if (pendingRequest_ == 0 || AdsManager::RewardedRequestBeingPaid() != pendingRequest_) return;
    ButtonClickedAction.clear();  // before the reward: an action may ask again
    pendingRequest_ = 0;
    RewardedAction.Invoke();
}

}  // namespace game
