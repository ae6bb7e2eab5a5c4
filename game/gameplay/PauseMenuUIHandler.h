#pragma once

#include "game/gameplay/ScalingPanel.h"

namespace engine {
class Button;
}

namespace game {

// The pause panel: resume, restart the level in place, or go home through the menu shell.
// Pausing does not stop game time; the level goes on under the panel.
class PauseMenuUIHandler : public ScalingPanel {
  public:
    engine::Ref<engine::Button> ResumeBtn, RestartBtn, HomeBtn;
    bool isRestart = false;
    bool isHome = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
