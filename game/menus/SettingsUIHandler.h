#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

// The settings screen, on "Settings" inside the main-menu screen: graphics quality,
// post-processing, the sound and music volumes (all stored and applied at once), and the look
// settings of the player's controller (stored; a level's player reads them when it is made).
class SettingsUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Dropdown> GraphicsSettingsDropDown;  // entries 0, 1, 2
    engine::Ref<engine::Toggle> PostProcessingToggle;
    engine::Ref<engine::Slider> SoundSlider;  // 0 silent .. 1 full
    engine::Ref<engine::Slider> MusicSlider;  // 0 .. 1
    engine::Ref<engine::Button> BackBtn;
    engine::Ref<engine::GameObject> MainMenu;           // sibling "Main Menu"
    engine::Ref<engine::Slider> LookSensitivitySlider;  // look multiplier, "LookSensitivity"
    engine::Ref<engine::Toggle> InvertLookToggle;       // "InvertLook", 0 or 1

    // The platform quality level each dropdown entry selects.
    static int QualityLevelOf(int dropdownIndex);  // -1 for an entry with none

    void Awake() override;
    void Start() override;

    void ChangeGraphicsState();
    void ChangePostProcessingStatus();
    void SoundSliderValue();
    void MusicSliderValue();
    void BackToMainMenu();
    void LookSensitivityValue();
    void InvertLookValue();

    // The `quality`, `volume` and `music-volume` automation queries.
    static void RegisterAutomation();
};

}  // namespace game
