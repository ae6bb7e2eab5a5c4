#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

// The shop, on "Shop" inside the main-menu screen: a balance label and a rewarded video that
// pays the wallet's VideoReward (both authored beside it), and a back button.
class ShopUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Button> BackBtn;
    engine::Ref<engine::GameObject> MainMenu;  // sibling "Main Menu"

    void Awake() override;
    void Start() override;

    // The reward of the screen's rewarded video.
    void RewardedVideoCompleteAction();
    void BackAction();
};

}  // namespace game
