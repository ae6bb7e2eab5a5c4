#pragma once

#include "game/gameplay/ResultPanel.h"

namespace game {

// The level-failed panel: pays a quarter of the level's reward, counts it up, and offers a
// restart and home, both through the loader scene.
class LevelFailMenuUIHandler : public ResultPanel {
  public:
    void OnEnable() override;
    void OnDisable() override;

  protected:
    int Payment() const override;
};

}  // namespace game
