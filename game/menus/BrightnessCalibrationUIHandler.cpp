/*
 * Runs the brightness panel: moving the slider previews a value through the display gamma, and
 * closing the panel stores it. Start wires the controls and, on a launch with no stored
 * brightness, starts a coroutine that opens the panel once loading ends. LateUpdate tints the
 * symbol from the gamma in force, so a preview travels from the slider to the render settings and
 * from there to the symbol.
 */
#include "game/menus/BrightnessCalibrationUIHandler.h"

#include "engine/core/Routine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UINavigation.h"
#include "game/menus/MenuScreens.h"
#include "game/shell/GameManager.h"
#include "game/shell/PlayerOptions.h"

namespace game {

bool BrightnessCalibrationUIHandler::isOpen() const {
    const engine::GameObject* p = Panel.get();
    return p && p->activeSelf();
}

void BrightnessCalibrationUIHandler::Open() {
    // Set silently, so showing the stored value does not run the preview handler.
    if (engine::Slider* s = CalibrationSlider.get())
        s->SetValueWithoutNotify(PlayerOptions::brightness());
    if (engine::GameObject* p = Panel.get()) p->SetActive(true);
    // The slider is what the player came for.
    if (engine::Slider* s = CalibrationSlider.get()) engine::UINavigation::SetFocus(s);
}

void BrightnessCalibrationUIHandler::Close() {
    // Stored from the first time it closes, even unchanged: the player has seen it.
    if (const engine::Slider* s = CalibrationSlider.get()) PlayerOptions::SetBrightness(s->value());
    if (engine::GameObject* p = Panel.get()) p->SetActive(false);
}

void BrightnessCalibrationUIHandler::Start() {
    const engine::Ref<BrightnessCalibrationUIHandler> self = this;
    if (engine::Slider* s = CalibrationSlider.get()) {
        // Range, then value, then subscription: the value is set under its final limits, and
        // neither step reaches the handler added after them.
        s->SetRange(PlayerOptions::kMinBrightness, PlayerOptions::kMaxBrightness);
        s->SetValueWithoutNotify(PlayerOptions::brightness());
        s->onValueChanged.Subscribe([self](float v) {
            if (!self) return;
            // Seen at once in the house behind and in the symbol; stored when it closes.
            engine::RenderSettings::SetDisplayGamma(PlayerOptions::DisplayGammaOf(v));
        });
    }
    if (engine::Button* done = DoneBtn.get()) done->onClick.Add([] { MenuScreens::ClickSound(); });
    MenuScreens::OnClick(DoneBtn, this, &BrightnessCalibrationUIHandler::Close);
    const engine::PreferenceStore* prefs = engine::PreferenceStore::instance();
    // The local shares the namespace's name; this compiles because a name before :: is looked up
    // only among namespaces and types.
    const engine::Engine* engine = engine::Engine::instance();
    if (prefs && !prefs->HasKey(PlayerOptions::kBrightnessPrefs) && engine && !engine->headless())
        StartCoroutine("OpenAtFirstLaunch", OpenAtFirstLaunch());
}

engine::Routine BrightnessCalibrationUIHandler::OpenAtFirstLaunch() {
    co_await engine::WaitUntil([] {
        // Fetched again at each check, so no pointer to the manager is kept across the wait; with
        // no manager the panel opens without waiting for a load.
        const GameManager* gm = GameManager::gameManager.get();
        return !gm || !gm->isLoading;
    });
    Open();
}

void BrightnessCalibrationUIHandler::LateUpdate() {
    engine::Image* symbol = Symbol.get();
    if (!symbol || !isOpen()) return;
    const float shade = PlayerOptions::CalibrationShade(engine::RenderSettings::displayGamma());
    symbol->color = {shade, shade, shade, 1};
}

}  // namespace game
