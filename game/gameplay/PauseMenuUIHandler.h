#pragma once

#include "game/gameplay/ScalingPanel.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace game {

// The pause panel: resume, restart the level in place, or go home through the menu shell.
// Pausing does not stop game time; the level goes on under the panel. It also changes the
// difficulty (her, at once) and the game speed (the level's world, at once), as the settings
// screen does; both show what is stored each time the panel opens.
class PauseMenuUIHandler : public ScalingPanel {
  public:
    engine::Ref<engine::Button> ResumeBtn, RestartBtn, HomeBtn;
    bool isRestart = false;
    bool isHome = false;
    engine::Ref<engine::Slider> DifficultySlider;  // 0 Story, 1 Normal, 2 Nightmare
    engine::Ref<engine::Slider> GameSpeedSlider;   // an index of PlayerOptions::kGameSpeeds

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
