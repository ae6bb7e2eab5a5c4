#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace game {

// The settings screen, on "Settings" inside the main-menu screen, in pages behind tabs. The
// first page (shown each time the screen opens): graphics quality, post-processing, the sound
// and music volumes (all stored and applied at once), and the look settings of the player's
// controller (stored; a level's player reads them when it is made). Then the game's options
// (difficulty, game speed, vibration), the display's (field of view, text size, captions) and
// the keys' and controller's bindings (BindingsUIHandler). Every control shows what is stored
// when the screen starts, and only a player's move stores a value. The controller's shoulder
// buttons turn the pages too.
class SettingsUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Dropdown> GraphicsSettingsDropDown;  // entries 0, 1, 2
    engine::Ref<engine::Toggle> PostProcessingToggle;
    engine::Ref<engine::Slider> SoundSlider;  // 0 silent .. 1 full
    engine::Ref<engine::Slider> MusicSlider;  // 0 .. 1
    engine::Ref<engine::Button> BackBtn;
    engine::Ref<engine::GameObject> MainMenu;            // sibling "Main Menu"
    engine::Ref<engine::Slider> LookSensitivitySlider;   // look multiplier, "LookSensitivity"
    engine::Ref<engine::Toggle> InvertLookToggle;        // "InvertLook", 0 or 1
    std::vector<engine::Ref<engine::Button>> Tabs;       // across the top, one a page
    std::vector<engine::Ref<engine::GameObject>> Pages;  // the page each tab shows
    engine::Color TabColor{0.14f, 0.13f, 0.14f, 0.92f};
    engine::Color ChosenTabColor{0.30f, 0.05f, 0.05f, 0.95f};
    engine::Ref<engine::Slider> DifficultySlider;   // 0 Story, 1 Normal, 2 Nightmare
    engine::Ref<engine::Slider> GameSpeedSlider;    // an index of PlayerOptions::kGameSpeeds
    engine::Ref<engine::Toggle> HapticsToggle;      // "Haptics"
    engine::Ref<engine::Slider> BrightnessSlider;   // PlayerOptions' brightness, "Brightness"
    engine::Ref<engine::Button> CalibrateBtn;       // opens the sibling "BrightnessCalibration"
    engine::Ref<engine::Slider> FieldOfViewSlider;  // degrees, "FieldOfView"
    engine::Ref<engine::Slider> TextSizeSlider;     // an index of PlayerOptions::kTextSizes
    engine::Ref<engine::Toggle> CaptionsToggle;     // "Captions"

    // The platform quality level each dropdown entry selects.
    static int QualityLevelOf(int dropdownIndex);  // -1 for an entry with none

    void Awake() override;
    void OnEnable() override;  // opens on the first page
    void Start() override;
    void Update() override;

    int page() const { return page_; }
    void ShowPage(int index);

    void ChangeGraphicsState();
    void ChangePostProcessingStatus();
    void SoundSliderValue();
    void MusicSliderValue();
    void BackToMainMenu();
    void LookSensitivityValue();
    void InvertLookValue();
    void DifficultyValue();
    void GameSpeedValue();
    void HapticsValue();
    void BrightnessValue();
    void Calibrate();
    void FieldOfViewValue();
    void TextSizeValue();
    void CaptionsValue();

    // The `quality`, `volume` and `music-volume` automation queries.
    static void RegisterAutomation();

  private:
    int page_ = 0;
};

}  // namespace game
