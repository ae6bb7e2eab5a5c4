#include "content/screens/SettingsScreen.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ui/Icons.h"
#include "content/ui/SettingRows.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menus/BindingsUIHandler.h"
#include "game/menus/CaptionSizes.h"
#include "game/menus/SettingsUIHandler.h"
#include "game/shell/PlayerOptions.h"

namespace content {

using W = WidgetBuilder;
using R = SettingRows;

namespace {
constexpr int kQualityEntries = 3;
constexpr float kRowHeight = 76;

// The entry's name is the name of the quality level it selects.
std::string QualityEntry(int index) {
    std::string name = engine::Platform::qualityNames()[static_cast<size_t>(
        game::SettingsUIHandler::QualityLevelOf(index))];
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string OneDecimalTimes(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1fx", static_cast<double>(v));
    return buf;
}

std::string Degrees(float v) {
    return std::to_string(static_cast<int>(std::lround(v))) + "\u00b0";
}

// A page: two columns of up to three rows, side by side, so a page fits a phone held sideways
// without scrolling.
engine::GameObject& Page(engine::GameObject& area, const std::string& name,
                         engine::GameObject*& left, engine::GameObject*& right,
                         const std::string& leftName = "Left",
                         const std::string& rightName = "Right") {
    engine::GameObject& page = W::Row(area, name, 24);
    W::Size(page, {-1, -1}, {-1, -1}, 1);
    page.GetComponent<engine::StackLayout>()->crossAlign = 1;  // rows from the top
    left = &W::Column(page, leftName);
    right = &W::Column(page, rightName);
    for (engine::GameObject* c : {left, right}) {
        W::Size(*c, {560, 3 * kRowHeight + 2 * W::kGap}, {200, 3 * W::kTouch + 2 * W::kMinGap}, 1);
        c->GetComponent<engine::StackLayout>()->align = 0;
    }
    return page;
}

// The page's tab: its icon, and its name where the bar has room.
engine::Button& Tab(engine::GameObject& tabs, const std::string& name, const char* icon,
                    const std::string& label) {
    engine::Button& tab = W::IconButton(W::Item(tabs, name, {210, 76}, {W::kTouch, W::kTouch}),
                                        icon, label, W::Palette::kSoot, 24);
    W::Size(tab.gameObject(), {210, 76}, {W::kTouch, W::kTouch}, 1);
    return tab;
}

void GeneralPage(engine::GameObject& area, game::SettingsUIHandler& handler) {
    engine::GameObject *left = nullptr, *right = nullptr;
    engine::GameObject& page = Page(area, "GeneralPage", left, right, "Picture", "SoundAndLook");

    engine::GameObject& quality =
        W::Item(*left, "GraphicsSettingsDropDown", {560, kRowHeight}, {200, W::kTouch});
    W::Paint(quality, W::Palette::kSoot);
    auto& dropdown = quality.AddComponent<engine::Dropdown>();
    for (int i = 0; i < kQualityEntries; ++i) dropdown.options.push_back(QualityEntry(i));
    // Shows the entry of the platform's default level ("High"), without choosing it.
    dropdown.SetValueWithoutNotify(1);
    // The chosen entry first, so it is the dropdown's text; it takes the right half, left of
    // the arrow, and the caption the left half.
    engine::GameObject& chosen = W::Fill(quality, "Label");
    auto& chosenRect = *chosen.GetComponent<engine::RectTransform>();
    chosenRect.SetAnchors({0.5f, 0}, {1, 1});
    chosenRect.SetOffsetMin({4, 4});
    chosenRect.SetOffsetMax({-60, -4});
    auto& label = W::Label(chosen, dropdown.captionString(), R::kCaptionSize);
    label.alignment = engine::Text::Alignment::MiddleRight;
    dropdown.captionText = &label;
    engine::GameObject& caption = W::Fill(quality, "QualityCaption");
    auto& captionRect = *caption.GetComponent<engine::RectTransform>();
    captionRect.SetAnchors({0, 0}, {0.5f, 1});
    captionRect.SetOffsetMin({16, 4});
    captionRect.SetOffsetMax({-16, -4});
    W::Label(caption, "GRAPHICS", R::kCaptionSize).alignment = engine::Text::Alignment::MiddleLeft;
    handler.GraphicsSettingsDropDown = &dropdown;
    // On, as the renderer starts.
    handler.PostProcessingToggle =
        &R::Toggle(*left, "PostProcessingToggle", "POST-PROCESSING", true);
    // The player's look, stored for the next level's player.
    handler.InvertLookToggle = &R::Toggle(*left, "InvertLookToggle", "INVERT LOOK", false);

    handler.SoundSlider = &R::Slider(*right, "SoundSlider", "SOUND", 0, 1, 1, R::Percent);
    handler.MusicSlider = &R::Slider(*right, "MusicSlider", "MUSIC", 0, 1, 1, R::Percent);
    handler.LookSensitivitySlider =
        &R::Slider(*right, "LookSensitivitySlider", "LOOK SPEED", 0.2f, 3, 1, OneDecimalTimes);
    handler.Pages.push_back(&page);
}

// One column across the page: the difficulty's names want the room.
void GamePage(engine::GameObject& area, game::SettingsUIHandler& handler) {
    engine::GameObject& page = W::Row(area, "GamePage", 24);
    W::Size(page, {-1, -1}, {-1, -1}, 1);
    page.GetComponent<engine::StackLayout>()->crossAlign = 1;
    engine::GameObject& rows = W::Column(page, "Rows");
    W::Size(rows, {900, 3 * kRowHeight + 2 * W::kGap}, {200, 3 * W::kTouch + 2 * W::kMinGap}, 0);
    rows.GetComponent<engine::StackLayout>()->align = 0;
    rows.GetComponent<engine::StackLayout>()->fillCross = true;
    handler.DifficultySlider = &R::Choice(rows, "DifficultySlider", "DIFFICULTY",
                                          game::PlayerOptions::DifficultyNames(), 1, 170);
    std::vector<std::string> speeds;
    for (float s : game::PlayerOptions::kGameSpeeds) speeds.push_back(R::Times(s));
    handler.GameSpeedSlider = &R::Choice(rows, "GameSpeedSlider", "GAME SPEED", speeds, 2);
    handler.HapticsToggle = &R::Toggle(rows, "HapticsToggle", "VIBRATION", false);
    handler.Pages.push_back(&page);
}

void DisplayPage(engine::GameObject& area, game::SettingsUIHandler& handler) {
    engine::GameObject *left = nullptr, *right = nullptr;
    engine::GameObject& page = Page(area, "DisplayPage", left, right);
    handler.BrightnessSlider =
        &R::Slider(*left, "BrightnessSlider", "BRIGHTNESS", game::PlayerOptions::kMinBrightness,
                   game::PlayerOptions::kMaxBrightness, 1, R::Percent);
    handler.BrightnessSlider->navigationStep = 0.05f;
    handler.CalibrateBtn = &R::Action(*left, "CalibrateBtn", "CALIBRATE BRIGHTNESS");
    handler.FieldOfViewSlider = &R::Slider(
        *left, "FieldOfViewSlider", "FIELD OF VIEW", game::PlayerOptions::kMinFieldOfView,
        game::PlayerOptions::kMaxFieldOfView, game::PlayerOptions::kMinFieldOfView, Degrees);
    handler.FieldOfViewSlider->wholeNumbers = true;
    handler.FieldOfViewSlider->navigationStep = 5;
    std::vector<std::string> sizes;
    for (float s : game::PlayerOptions::kTextSizes) sizes.push_back(R::Times(s));
    handler.TextSizeSlider = &R::Choice(*right, "TextSizeSlider", "TEXT SIZE", sizes, 0);
    handler.CaptionsToggle = &R::Toggle(*right, "CaptionsToggle", "CAPTIONS", false);
    handler.Pages.push_back(&page);
}

// The bindings of one device: a grid of every action, three rows of four, the last cell the
// reset. A cell shows the action and what presses it; pressing it waits for the key or button
// to bind.
void BindingsPage(engine::GameObject& area, const std::string& name,
                  game::BindingsUIHandler::Device device, game::SettingsUIHandler& handler) {
    engine::GameObject& page = W::Column(area, name, W::kGap);
    W::Size(page, {-1, -1}, {-1, -1}, 1);
    page.GetComponent<engine::StackLayout>()->align = 0;
    auto& bindings = page.AddComponent<game::BindingsUIHandler>();
    bindings.device = device;
    const bool keys = device == game::BindingsUIHandler::Device::Keyboard;
    const std::string prefix = keys ? "BindKey" : "BindPad";
    constexpr int kColumns = 4;
    constexpr int kActions = static_cast<int>(engine::Action::Count);
    engine::GameObject* row = nullptr;
    for (int i = 0; i <= kActions; ++i) {
        if (i % kColumns == 0) {
            row = &W::Row(page, "Row" + std::to_string(i / kColumns), W::kGap);
            W::Size(*row, {1248, 96}, {0, W::kTouch}, 0);
        }
        const bool reset = i == kActions;
        const std::string cellName =
            reset ? (keys ? "ResetKeysBtn" : "ResetPadBtn")
                  : prefix + engine::ActionName(static_cast<engine::Action>(i));
        engine::GameObject& cell = W::Item(*row, cellName, {300, 96}, {W::kTouch, W::kTouch});
        W::Size(cell, {300, 96}, {W::kTouch, W::kTouch}, 1);
        W::Paint(cell, reset ? W::Palette::kBlood : W::Palette::kSoot);
        auto& button = cell.AddComponent<engine::Button>();
        engine::GameObject& lines = W::Fill(cell, "Lines", 6);
        auto& column = lines.AddComponent<engine::StackLayout>();
        column.spacing = 2;
        column.minSpacing = 0;
        column.fillCross = true;
        engine::GameObject& action = W::Item(lines, "Action", {280, 34}, {0, 18});
        W::Size(action, {280, 34}, {0, 18}, 1);
        engine::Text& what =
            W::Label(action,
                     reset ? "RESET ALL"
                           : game::BindingsUIHandler::ActionLabel(static_cast<engine::Action>(i)),
                     reset ? 26 : 20, reset ? W::Palette::kBone : W::Palette::kAsh);
        if (reset) {
            bindings.ResetBtn = &button;
            continue;
        }
        engine::GameObject& bound = W::Item(lines, "Binding", {280, 40}, {0, 18});
        W::Size(bound, {280, 40}, {0, 18}, 1);
        what.optional = false;
        bindings.ActionBtns.push_back(&button);
        bindings.BindingTexts.push_back(&W::Label(bound, "", 28));
    }
    handler.Pages.push_back(&page);
}

}  // namespace

// Back and the pages' tabs across the top; under them the page chosen. The first page holds
// the picture's, the sound's and the look's settings; the others the game's, the display's, and
// the keys' and controller's bindings.
engine::GameObject& BuildSettingsScreen(engine::GameObject& screen) {
    engine::GameObject& settings = W::Fill(screen, "Settings");
    auto& handler = settings.AddComponent<game::SettingsUIHandler>();
    engine::GameObject& area = W::Safe(settings, "Layout");
    area.GetComponent<engine::StackLayout>()->align = 0;

    engine::GameObject& bar = W::Row(area, "TopBar");
    W::Size(bar, {10000, 76}, {0, W::kTouch});
    engine::Button& back = W::IconButton(W::Item(bar, "BackBtn", {200, 76}, {W::kTouch, W::kTouch}),
                                         icons::kBack, "BACK", W::Palette::kSoot);
    back.backAction = true;  // Escape and the controller's east button go back
    handler.BackBtn = &back;
    handler.Tabs = {&Tab(bar, "GeneralTab", icons::kGear, "GENERAL"),
                    &Tab(bar, "GameTab", icons::kGhost, "GAME"),
                    &Tab(bar, "DisplayTab", icons::kSun, "DISPLAY"),
                    &Tab(bar, "KeyboardTab", icons::kKeyboard, "KEYS"),
                    &Tab(bar, "ControllerTab", icons::kGamepad, "CONTROLLER")};

    GeneralPage(area, handler);
    GamePage(area, handler);
    DisplayPage(area, handler);
    BindingsPage(area, "KeyboardPage", game::BindingsUIHandler::Device::Keyboard, handler);
    BindingsPage(area, "ControllerPage", game::BindingsUIHandler::Device::Controller, handler);
    // A page's captions at one size ("GRAPHICS" beside its choice, "INVERT LOOK" beside its
    // box): every row's caption is named "...Caption".
    auto& sizes = settings.AddComponent<game::CaptionSizes>();
    sizes.authoredSize = R::kCaptionSize;
    for (engine::Text* t : settings.GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject().name().ends_with("Caption")) sizes.captions.emplace_back(t);
    for (size_t i = 1; i < handler.Pages.size(); ++i) handler.Pages[i]->SetActive(false);
    settings.SetActive(false);
    return settings;
}

}  // namespace content
