/*
 * Passes requests from a test screen to the shared ads manager, looked up afresh on each call, so
 * that without a manager they do nothing. Rewards come back by a separate path: Start subscribes
 * to the manager's static rewarded-ad event, each announcement raises the total shown, and
 * OnDisable drops the subscription.
 */
#include "game/ads/DemoScript.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"

namespace game {

namespace {
AdsManager* Ads() {
    return AdsManager::Instance.get();
}
}  // namespace

void DemoScript::Start() {
    AdsManager* ads = Ads();
    if (ads && ads->AreAdsRemoved()) {
        for (const auto& button :
             {destroyBannerButton_Editor, displayBannerButton_Editor, showAdsButton_Editor})
            if (engine::GameObject* b = button.get()) b->SetActive(false);
    }
    // The event is static and may outlast this object, so the handler holds a Ref and checks it
    // rather than capturing a bare this.
    engine::Ref<DemoScript> self = this;
    subscription_ = AdsManager::OnRewardedAdShown.Subscribe([self] {
        if (DemoScript* d = self.get()) d->rewardUser();
    });
}

void DemoScript::Update() {
    // Held, not pressed: the manager's own guard keeps this to one dialog.
    if (engine::Input::GetKey(engine::Key::Escape))
        if (AdsManager* ads = Ads()) ads->ShowExitMenu();
}

void DemoScript::OnDisable() {
    AdsManager::OnRewardedAdShown.Unsubscribe(subscription_);
    subscription_ = 0;
}

void DemoScript::showAd(int which) {
    AdsManager* ads = Ads();
    if (!ads) return;
    switch (which) {
        case 0:
            ads->ShowGameOverAd();
            break;
        case 1:
            ads->ShowLevelPauseAd();
            break;
        case 2:
            ads->ShowBackToMenuAd();
            break;
        case 3:
            ads->ShowOtherAreasAd();
            break;
        default:
            break;
    }
}

void DemoScript::showRewardedVideoAd() {
    if (AdsManager* ads = Ads()) ads->ShowRewardedAd();
}

void DemoScript::showBannerAd() {
    if (AdsManager* ads = Ads()) engine::Platform::OpenURL(ads->PrivacyPolicyLink);
}

void DemoScript::rateUs() {
    if (AdsManager* ads = Ads()) ads->ShowRateDialoug();
}

void DemoScript::moreApps() {
    if (AdsManager* ads = Ads()) ads->OpenMoreApps();
}

void DemoScript::crosspromotionButton() {}

void DemoScript::recordLogs() {
    // The count is static, so a new console object carries on from the last number instead of
    // starting at zero.
    recordedLogs += 1;
    if (engine::Text* t = text.get()) t->SetText("Recorded Logs: " + std::to_string(recordedLogs));
}

void DemoScript::rewardUser() {
    // Each announcement adds a fixed 50, so three of them read "Rewarded = 150"; the total grows
    // even with no label to show it.
    temp += 50;
    if (engine::Text* t = demoReward.get()) t->SetText("Rewarded = " + std::to_string(temp));
}

}  // namespace game
