/*
 * Ties the settings controls to their stored values and to the systems that apply them. Start both
 * loads the controls and subscribes their handlers, and the order differs on purpose: the volume
 * sliders are wired before loading so that loading can apply the volume, while the look settings
 * and the later options are loaded before wiring so that loading stores nothing. After that, a
 * change to a control plays the click and runs one action method, which reads the control again
 * and passes the value on to be stored or applied. Pages are switched by ShowPage alone, whether
 * the request comes from a tab, a shoulder button or the screen being enabled.
 */
#include "game/menus/SettingsUIHandler.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Captions.h"
#include "engine/automation/Automation.h"
#include "engine/core/EventValue.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menus/BrightnessCalibrationUIHandler.h"
#include "game/menus/MenuScreens.h"
#include "game/shell/GameConstants.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/SoundManager.h"
#include "kit/player/PlayerController.h"

namespace game {

namespace {
// Applies the volume without storing it; saving is left to the caller. Without a SoundManager
// nothing happens.
void SetMusicVolume(float volume) {
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->SetMusicVolume(volume);
}

// Every control's handler plays the click before its action.
template <class Control, class Arg>
void OnChange(const engine::Ref<Control>& control, SettingsUIHandler* self,
              void (SettingsUIHandler::*action)(), Arg) {
    // The unnamed last parameter only lets the compiler deduce Arg, the type the control's event
    // carries: 0 gives int for the dropdown, 0.0f gives float for a slider and false gives bool
    // for a toggle. Its value is ignored, and so is the event's, because each action reads its
    // control itself.
    Control* c = control.get();
    if (!c) return;
    const engine::Ref<SettingsUIHandler> handle = self;
    // The lambda keeps a handle instead of the raw pointer, so a change that arrives after the
    // screen is gone does nothing.
    c->onValueChanged.Subscribe([handle, action](Arg) {
        if (SettingsUIHandler* settings = handle.get()) {
            MenuScreens::ClickSound();
            (settings->*action)();
        }
    });
}
}  // namespace

// The levels fall as the entry rises: entry 0 gives 5, entry 1 gives 3 and entry 2 gives 0. The -1
// also ends the search loop in Start, so the entries must run from 0 without a gap, or those after
// the gap would not be found.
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

void SettingsUIHandler::OnEnable() {
    ShowPage(0);
}

// Holds the index within the list instead of wrapping it: with four pages, 7 shows page 3 and -1
// shows page 0. Wrapping round is done by Update before it calls this.
void SettingsUIHandler::ShowPage(int index) {
    // With no pages the upper bound below would be -1, under the lower bound of 0, which
    // std::clamp does not allow.
    if (Pages.empty()) return;
    page_ = std::clamp(index, 0, static_cast<int>(Pages.size()) - 1);
    for (size_t i = 0; i < Pages.size(); ++i)
        if (engine::GameObject* p = Pages[i].get()) p->SetActive(static_cast<int>(i) == page_);
    // Tabs and pages are matched by position, so both lists must keep the same order. An empty
    // reference in either is skipped without shifting the others.
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (engine::Button* tab = Tabs[i].get()) {
            tab->focusFirst = static_cast<int>(i) == page_;  // the keys start on the chosen tab
            if (auto* look = tab->gameObject().GetComponent<engine::Image>())
                look->color = static_cast<int>(i) == page_ ? ChosenTabColor : TabColor;
            // Where the bar is short the tabs show their icons alone, the chosen one its name
            // the longest.
            if (engine::Transform* words = tab->transform().Find("Text"))
                if (auto* e = words->gameObject().GetComponent<engine::LayoutElement>())
                    e->shrinkOrder = static_cast<int>(i) == page_ ? 1 : 2;
        }
}

// The brightness slider is touched only when it differs from the stored value, and without notice,
// so that following the calibration does not run BrightnessValue or play a click.
void SettingsUIHandler::Update() {
    // The calibration may have moved the brightness over this screen.
    if (engine::Slider* b = BrightnessSlider.get(); b && b->value() != PlayerOptions::brightness())
        b->SetValueWithoutNotify(PlayerOptions::brightness());
    // The controller's shoulders turn the pages, as on a console's settings.
    const int n = static_cast<int>(Pages.size());
    // This also keeps the modulo below from dividing by zero.
    if (n == 0) return;
    if (engine::Input::GetPadButtonDown(engine::PadButton::LeftShoulder)) {
        MenuScreens::ClickSound();
        // Adding n keeps the step to the left from going negative: with four pages, page 0 goes to
        // (0 + 4 - 1) % 4 = 3, and a step to the right from page 3 goes to 4 % 4 = 0. If both
        // shoulders go down in one frame, the left one wins.
        ShowPage((page_ + n - 1) % n);
    } else if (engine::Input::GetPadButtonDown(engine::PadButton::RightShoulder)) {
        MenuScreens::ClickSound();
        ShowPage((page_ + 1) % n);
    }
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
    // Applied directly as well, because a stored volume equal to the slider's authored value
    // changes nothing and so runs no handler. It also covers a screen without a music slider.
    SetMusicVolume(GameConstants::ReturnFloatPrefsData(GameConstants::MusicPrefs, 1));
    // The graphics choices show what is stored (applied at launch) without storing it again.
    const auto* prefs = engine::PreferenceStore::instance();
    // Runs QualityLevelOf backwards: a current level of 3 selects entry 1. A level that no entry
    // gives, such as 4, leaves the dropdown as authored, and so does having no stored choice.
    if (engine::Dropdown* quality = GraphicsSettingsDropDown.get();
        quality && prefs && prefs->HasKey(PlayerOptions::kGraphicsQualityPrefs))
        for (int entry = 0; QualityLevelOf(entry) >= 0; ++entry)
            if (QualityLevelOf(entry) == engine::Platform::qualityLevel())
                quality->SetValueWithoutNotify(entry);
    // With a stored choice the toggle follows the render setting; without one the toggle's
    // authored state is kept and becomes the render setting.
    if (engine::Toggle* post = PostProcessingToggle.get()) {
        if (prefs && prefs->HasKey(PlayerOptions::kPostProcessingPrefs))
            post->SetIsOnWithoutNotify(engine::RenderSettings::postProcessing());
        // ChangePostProcessingStatus inverts this flag instead of reading the toggle, so the two
        // must agree before the player's first change, or that change would apply the opposite of
        // what the toggle shows.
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

    for (size_t i = 0; i < Tabs.size(); ++i)
        if (engine::Button* tab = Tabs[i].get()) {
            const engine::Ref<SettingsUIHandler> handle = this;
            // The index is captured by value, so each tab keeps its own page number after the loop
            // has moved on.
            tab->onClick.Add([handle, i] {
                if (SettingsUIHandler* settings = handle.get()) {
                    MenuScreens::ClickSound();
                    settings->ShowPage(static_cast<int>(i));
                }
            });
        }

    // The options show what is stored; only a player's move stores a value.
    const auto indexOf = [](const auto& steps, float v) {
        // Turns a stored value back into a slider position. The comparison is exact, so it relies
        // on the value being one of the table's own floats; with steps of 0.5, 1 and 2, for
        // example, 1 gives position 1, while 0.9 matches none and gives the last position, 2.
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == v) return static_cast<float>(i);
        return static_cast<float>(steps.size() - 1);
    };
    // The enumerator's number serves as the slider position, so the order of the enum and the
    // slider's labels must agree.
    if (engine::Slider* d = DifficultySlider.get())
        d->SetValueWithoutNotify(static_cast<float>(PlayerOptions::difficulty()));
    if (engine::Slider* speed = GameSpeedSlider.get())
        speed->SetValueWithoutNotify(
            indexOf(PlayerOptions::kGameSpeeds, PlayerOptions::gameSpeed()));
    if (engine::Toggle* haptics = HapticsToggle.get())
        haptics->SetIsOnWithoutNotify(PlayerOptions::haptics());
    if (engine::Slider* b = BrightnessSlider.get())
        b->SetValueWithoutNotify(PlayerOptions::brightness());
    if (engine::Button* calibrate = CalibrateBtn.get()) {
        const engine::Ref<SettingsUIHandler> handle = this;
        calibrate->onClick.Add([handle] {
            if (SettingsUIHandler* settings = handle.get()) {
                MenuScreens::ClickSound();
                settings->Calibrate();
            }
        });
    }
    if (engine::Slider* fov = FieldOfViewSlider.get())
        fov->SetValueWithoutNotify(PlayerOptions::fieldOfView());
    if (engine::Slider* text = TextSizeSlider.get())
        text->SetValueWithoutNotify(indexOf(PlayerOptions::kTextSizes, PlayerOptions::textSize()));
    if (engine::Toggle* captions = CaptionsToggle.get())
        captions->SetIsOnWithoutNotify(engine::Captions::enabled());
    OnChange(DifficultySlider, this, &SettingsUIHandler::DifficultyValue, 0.0f);
    OnChange(GameSpeedSlider, this, &SettingsUIHandler::GameSpeedValue, 0.0f);
    OnChange(HapticsToggle, this, &SettingsUIHandler::HapticsValue, false);
    OnChange(BrightnessSlider, this, &SettingsUIHandler::BrightnessValue, 0.0f);
    OnChange(FieldOfViewSlider, this, &SettingsUIHandler::FieldOfViewValue, 0.0f);
    OnChange(TextSizeSlider, this, &SettingsUIHandler::TextSizeValue, 0.0f);
    OnChange(CaptionsToggle, this, &SettingsUIHandler::CaptionsValue, false);
}

namespace {
// The reverse of indexOf in Start: rounds the slider to the nearest position and holds it within
// the table. With three steps, 1.4 picks index 1, and 2.6 rounds to 3 and is held at 2. A plain
// cast would cut 1.99 down to 1.
template <size_t N>
float Step(const std::array<float, N>& steps, const engine::Slider& slider) {
    const long i = std::clamp(std::lround(slider.value()), 0L, static_cast<long>(N) - 1);
    return steps[static_cast<size_t>(i)];
}
}  // namespace

void SettingsUIHandler::DifficultyValue() {
    // Rounded and held to 0..2 before the cast, so that the stored difficulty is one of the three:
    // 1.6 gives 2.
    if (const engine::Slider* s = DifficultySlider.get())
        PlayerOptions::SetDifficulty(static_cast<PlayerOptions::Difficulty>(
            std::clamp(static_cast<int>(std::lround(s->value())), 0, 2)));
}

void SettingsUIHandler::GameSpeedValue() {
    if (const engine::Slider* s = GameSpeedSlider.get())
        PlayerOptions::SetGameSpeed(Step(PlayerOptions::kGameSpeeds, *s));
}

void SettingsUIHandler::HapticsValue() {
    if (const engine::Toggle* t = HapticsToggle.get()) PlayerOptions::SetHaptics(t->isOn());
}

// PlayerOptions holds the value that counts: Update compares the slider with it and takes over
// whatever it reports.
void SettingsUIHandler::BrightnessValue() {
    if (const engine::Slider* s = BrightnessSlider.get()) PlayerOptions::SetBrightness(s->value());
}

// Looks its sibling up at each click, unlike MainMenu, which Awake finds once. A missing object
// logs Sibling's warning, and an object without the component is passed over silently.
void SettingsUIHandler::Calibrate() {
    if (engine::GameObject* o = MenuScreens::Sibling(*this, "BrightnessCalibration"))
        if (auto* calibration = o->GetComponent<BrightnessCalibrationUIHandler>())
            calibration->Open();
}

void SettingsUIHandler::FieldOfViewValue() {
    if (const engine::Slider* s = FieldOfViewSlider.get())
        PlayerOptions::SetFieldOfView(s->value());
}

void SettingsUIHandler::TextSizeValue() {
    if (const engine::Slider* s = TextSizeSlider.get())
        PlayerOptions::SetTextSize(Step(PlayerOptions::kTextSizes, *s));
}

// Goes to Captions, not PlayerOptions, which is also where Start reads the toggle's state from.
void SettingsUIHandler::CaptionsValue() {
    if (const engine::Toggle* t = CaptionsToggle.get()) engine::Captions::SetEnabled(t->isOn());
}

void SettingsUIHandler::ChangeGraphicsState() {
    const engine::Dropdown* dropdown = GraphicsSettingsDropDown.get();
    if (!dropdown) return;
    // An entry without a level gives -1 and is ignored, so the last stored quality stays.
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
    // Saved as an integer to match the integer read in Start, where anything other than 0 counts
    // as on.
    if (const engine::Toggle* toggle = InvertLookToggle.get())
        GameConstants::SavePrefsData(kit::PlayerController::kPrefInvertLook,
                                     toggle->isOn() ? 1 : 0);
}

void SettingsUIHandler::BackToMainMenu() {
    // The menu is shown before this screen is hidden, so there is no moment between with neither
    // active. If Awake found no menu, the state still changes and this screen still closes.
    if (engine::GameObject* menu = MainMenu.get()) menu->SetActive(true);
    MenuScreens::ChangeState(GameManager::GameState::MainMenu);
    gameObject().SetActive(false);
}

// The queries report the values in use, not the stored preferences, so they show whether a setting
// took effect. The lambdas capture nothing and therefore need no settings screen to exist.
void SettingsUIHandler::RegisterAutomation() {
    using engine::EventValue;
    engine::Automation::RegisterQuery("quality", engine::QueryArg::None,
                                      [](const std::string&, std::string&) {
                                          return EventValue(engine::Platform::qualityLevel());
                                      });
    engine::Automation::RegisterQuery(
        "volume", engine::QueryArg::None, [](const std::string&, std::string&) {
            return EventValue(static_cast<double>(engine::AudioListener::volume()));
        });
    engine::Automation::RegisterQuery(
        "music-volume", engine::QueryArg::None, [](const std::string&, std::string&) {
            SoundManager* sound = SoundManager::soundManager.get();
            engine::AudioSource* music = sound ? sound->GameMusicChannel.get() : nullptr;
            // Without a sound manager or a music channel the answer is a default EventValue, not
            // an invented volume.
            return music ? EventValue(static_cast<double>(music->volume)) : EventValue();
        });
}

}  // namespace game
