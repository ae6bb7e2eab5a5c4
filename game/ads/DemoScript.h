#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The ads test console: buttons to show each placement, a rewarded video, the rate dialog and
// the developer page, and a count of the rewards received. Opened by
// `hollowhouse --ads-console`; nothing in the game depends on it.
class DemoScript : public engine::Script {
  public:
    engine::Ref<engine::Text> demoReward;  // shows the rewards received
    int temp = 0;                          // total reward shown
    engine::Ref<engine::GameObject> destroyBannerButton_Editor;
    engine::Ref<engine::GameObject> displayBannerButton_Editor;
    engine::Ref<engine::GameObject> showAdsButton_Editor;
    static inline int recordedLogs = 0;  // recorded log presses in this run
    engine::Ref<engine::Text> text;      // shows the recorded log count

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void showAd(int temp);  // 0 LevelOver, 1 LevelPause, 2 BackToMenu, 3 OtherAreas
    void showRewardedVideoAd();
    void showBannerAd();  // opens the privacy page
    void rateUs();
    void moreApps();
    void crosspromotionButton();
    void recordLogs();
    void rewardUser();

  private:
    engine::Event<>::Subscription subscription_ = 0;
};

}  // namespace game
