#pragma once

#include "game/gameplay/ResultPanel.h"

namespace game {

// The level-complete panel: pays the level's reward, counts it up, and offers the next level,
// a restart (through the loader scene, without the opening cut-scenes) and home.
class LevelCompleteMenuUIHandler : public ResultPanel {
  public:
    engine::Ref<engine::Button> NextBtn;
    bool isNext = false;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    int Payment() const override;
    void ForgetActions() override { isNext = false; }
};

}  // namespace game
