#include "game/menus/SettingsUIHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/Automation.h"
#include "engine/automation/EventValue.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menus/MenuScreens.h"
#include "game/shell/GameConstants.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/SoundManager.h"
#include "kit/player/PlayerController.h"

namespace game {

namespace {
void SetMusicVolume(float volume) {
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->SetMusicVolume(volume);
}

// Every control's handler plays the click before its action.
template <class Control, class Arg>
void OnChange(const engine::Ref<Control>& control, SettingsUIHandler* self,
              void (SettingsUIHandler::*action)(), Arg) {
    Control* c = control.get();
    if (!c) return;
    const engine::Ref<SettingsUIHandler> handle = self;
    c->onValueChanged.Subscribe([handle, action](Arg) {
        if (SettingsUIHandler* settings = handle.get()) {
            MenuScreens::ClickSound();
            (settings->*action)();
        }
    });
}
}  // namespace

int SettingsUIHandler::QualityLevelOf(int dropdownIndex) {
    switch (dropdownIndex) {
        case 0:
            return 5;
        case 1:
            return 3;
        case 2:
            return 0;
        default:
            return -1;
    }
}

void SettingsUIHandler::Awake() {
    MainMenu = MenuScreens::Sibling(*this, "Main Menu");
}

void SettingsUIHandler::Start() {
    OnChange(GraphicsSettingsDropDown, this, &SettingsUIHandler::ChangeGraphicsState, 0);
    OnChange(PostProcessingToggle, this, &SettingsUIHandler::ChangePostProcessingStatus, false);
    OnChange(SoundSlider, this, &SettingsUIHandler::SoundSliderValue, 0.0f);
    OnChange(MusicSlider, this, &SettingsUIHandler::MusicSliderValue, 0.0f);
    if (engine::Button* back = BackBtn.get()) {
        const engine::Ref<SettingsUIHandler> handle = this;
        back->onClick.Add([handle] {
            if (SettingsUIHandler* settings = handle.get()) {
                MenuScreens::ClickSound();
                settings->BackToMainMenu();
            }
        });
    }

    // The handlers are in place first: a stored volume that differs from the slider's authored
    // value fires its handler, which applies it (and writes it again).
    if (engine::Slider* sound = SoundSlider.get())
        sound->SetValue(GameConstants::ReturnFloatPrefsData(GameConstants::SoundPrefs, 1));
    if (engine::Slider* music = MusicSlider.get())
        music->SetValue(GameConstants::ReturnFloatPrefsData(GameConstants::MusicPrefs, 1));
    SetMusicVolume(GameConstants::ReturnFloatPrefsData(GameConstants::MusicPrefs, 1));
    // The graphics choices show what is stored (applied at launch) without storing it again.
    const auto* prefs = engine::PreferenceStore::instance();
    if (engine::Dropdown* quality = GraphicsSettingsDropDown.get();
        quality && prefs && prefs->HasKey(PlayerOptions::kGraphicsQualityPrefs))
        for (int entry = 0; QualityLevelOf(entry) >= 0; ++entry)
            if (QualityLevelOf(entry) == engine::Platform::qualityLevel())
                quality->SetValueWithoutNotify(entry);
    if (engine::Toggle* post = PostProcessingToggle.get()) {
        if (prefs && prefs->HasKey(PlayerOptions::kPostProcessingPrefs))
            post->SetIsOnWithoutNotify(engine::RenderSettings::postProcessing());
        GameConstants::PostProcessingStatus = post->isOn();
        engine::RenderSettings::SetPostProcessing(GameConstants::PostProcessingStatus);
    }

    // The look settings show what is stored without writing anything; their handlers come
    // after, so only a player's move stores a value.
    if (engine::Slider* look = LookSensitivitySlider.get())
        look->SetValueWithoutNotify(
            GameConstants::ReturnFloatPrefsData(kit::PlayerController::kPrefLookSensitivity, 1));
    if (engine::Toggle* invert = InvertLookToggle.get())
        invert->SetIsOnWithoutNotify(
            GameConstants::ReturnIntPrefsData(kit::PlayerController::kPrefInvertLook, 0) != 0);
    OnChange(LookSensitivitySlider, this, &SettingsUIHandler::LookSensitivityValue, 0.0f);
    OnChange(InvertLookToggle, this, &SettingsUIHandler::InvertLookValue, false);
}

void SettingsUIHandler::ChangeGraphicsState() {
    const engine::Dropdown* dropdown = GraphicsSettingsDropDown.get();
    if (!dropdown) return;
    if (const int level = QualityLevelOf(dropdown->value()); level >= 0)
        PlayerOptions::SetGraphicsQuality(level);  // stored: the next launch starts with it
}

void SettingsUIHandler::ChangePostProcessingStatus() {
    // Inverts rather than reading the toggle: every change of the toggle comes through here.
    PlayerOptions::SetPostProcessing(!GameConstants::PostProcessingStatus);
}

void SettingsUIHandler::SoundSliderValue() {
    const engine::Slider* slider = SoundSlider.get();
    if (!slider) return;
    GameConstants::SavePrefsData(GameConstants::SoundPrefs, slider->value());
    engine::AudioListener::SetVolume(slider->value());
}

void SettingsUIHandler::MusicSliderValue() {
    const engine::Slider* slider = MusicSlider.get();
    if (!slider) return;
    GameConstants::SavePrefsData(GameConstants::MusicPrefs, slider->value());
    SetMusicVolume(slider->value());
}

void SettingsUIHandler::LookSensitivityValue() {
    if (const engine::Slider* slider = LookSensitivitySlider.get())
        GameConstants::SavePrefsData(kit::PlayerController::kPrefLookSensitivity, slider->value());
}

void SettingsUIHandler::InvertLookValue() {
    if (const engine::Toggle* toggle = InvertLookToggle.get())
        GameConstants::SavePrefsData(kit::PlayerController::kPrefInvertLook,
                                     toggle->isOn() ? 1 : 0);
}

void SettingsUIHandler::BackToMainMenu() {
    if (engine::GameObject* menu = MainMenu.get()) menu->SetActive(true);
    MenuScreens::ChangeState(GameManager::GameState::MainMenu);
    gameObject().SetActive(false);
}

void SettingsUIHandler::RegisterAutomation() {
    using engine::EventValue;
    engine::Automation::RegisterQuery("quality", [](const std::string&, std::string&) {
        return EventValue(engine::Platform::qualityLevel());
    });
    engine::Automation::RegisterQuery("volume", [](const std::string&, std::string&) {
        return EventValue(static_cast<double>(engine::AudioListener::volume()));
    });
    engine::Automation::RegisterQuery("music-volume", [](const std::string&, std::string&) {
        SoundManager* sound = SoundManager::soundManager.get();
        engine::AudioSource* music = sound ? sound->GameMusicChannel.get() : nullptr;
        return music ? EventValue(static_cast<double>(music->volume)) : EventValue();
    });
}

}  // namespace game
