#include "content/screens/SettingsScreen.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menus/SettingsUIHandler.h"

namespace content {

using W = WidgetBuilder;

namespace {
constexpr int kQualityEntries = 3;
constexpr int kCaptionSize = 28;

// Each setting is one wide control a finger can hit anywhere: its caption on the left, its
// state on the right (the value as a number, the box ticked, the chosen entry).
engine::GameObject& Control(engine::GameObject& column, const char* name) {
    engine::GameObject& o = W::Item(column, name, {560, 76}, {200, W::kTouch});
    W::Paint(o, W::Palette::kSoot);
    return o;
}

void Caption(engine::GameObject& control, const char* name, const char* text, float right) {
    engine::GameObject& o = W::Fill(control, name);
    o.GetComponent<engine::RectTransform>()->SetOffsetMin({16, 4});
    o.GetComponent<engine::RectTransform>()->SetOffsetMax({-right, -4});
    W::Label(o, text, kCaptionSize).alignment = engine::Text::Alignment::MiddleLeft;
}

engine::Toggle& MakeToggle(engine::GameObject& column, const char* name, const char* captionName,
                           const char* caption, bool on) {
    engine::GameObject& control = Control(column, name);
    auto& toggle = control.AddComponent<engine::Toggle>();
    Caption(control, captionName, caption, 72);
    engine::GameObject& box = W::Place(control, "Box", {1, 0.5f}, {-40, 0}, {44, 44});
    W::Paint(box, {0.05f, 0.05f, 0.06f, 1}).raycastTarget = false;
    auto& mark = W::Paint(W::Fill(box, "Checkmark", 9), W::Palette::kBone);
    mark.raycastTarget = false;
    toggle.graphic = &mark;
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

engine::Slider& MakeSlider(engine::GameObject& column, const char* name, const char* captionName,
                           const char* caption, float min, float max, float value,
                           std::function<std::string(float)> format) {
    engine::GameObject& control = Control(column, name);
    auto& slider = control.AddComponent<engine::Slider>();
    Caption(control, captionName, caption, 124);
    engine::GameObject& number = W::Place(control, "Value", {1, 0.5f}, {-62, 0}, {108, 60});
    auto& text = W::Label(number, "", kCaptionSize);
    text.alignment = engine::Text::Alignment::MiddleRight;
    slider.valueText = &text;
    slider.valueFormat = std::move(format);
    slider.SetRange(min, max);
    slider.SetValueWithoutNotify(value);
    return slider;
}

std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}
std::string Times(float v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1fx", static_cast<double>(v));
    return buf;
}

// The entry's name is the name of the quality level it selects.
std::string QualityEntry(int index) {
    std::string name = engine::Platform::qualityNames()[static_cast<size_t>(
        game::SettingsUIHandler::QualityLevelOf(index))];
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

// Back and the title across the top; the picture's settings in the left column, the sound's
// and the look's in the right, so all of them fit a phone held sideways without scrolling.
engine::GameObject& BuildSettingsScreen(engine::GameObject& screen) {
    engine::GameObject& settings = W::Fill(screen, "Settings");
    auto& handler = settings.AddComponent<game::SettingsUIHandler>();
    engine::GameObject& area = W::Safe(settings, "Layout");
    engine::Button* back = nullptr;
    W::TopBar(area, "SETTINGS", back);
    handler.BackBtn = back;

    engine::GameObject& columns = W::Row(area, "Columns", 24);
    W::Size(columns, {-1, -1}, {-1, -1}, 1);
    engine::GameObject& left = W::Column(columns, "Picture");
    engine::GameObject& right = W::Column(columns, "SoundAndLook");
    for (engine::GameObject* c : {&left, &right})
        W::Size(*c, {560, 3 * 76 + 2 * W::kGap}, {200, 3 * W::kTouch + 2 * W::kMinGap}, 1);

    engine::GameObject& quality = Control(left, "GraphicsSettingsDropDown");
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
    auto& label = W::Label(chosen, dropdown.captionString(), kCaptionSize);
    label.alignment = engine::Text::Alignment::MiddleRight;
    dropdown.captionText = &label;
    Caption(quality, "QualityCaption", "GRAPHICS", 16);
    quality.transform()
        .Find("QualityCaption")
        ->gameObject()
        .GetComponent<engine::RectTransform>()
        ->SetAnchors({0, 0}, {0.5f, 1});
    handler.GraphicsSettingsDropDown = &dropdown;
    // On, as the renderer starts.
    handler.PostProcessingToggle =
        &MakeToggle(left, "PostProcessingToggle", "PostProcessingCaption", "POST-PROCESSING", true);
    // The player's look, stored for the next level's player.
    handler.InvertLookToggle =
        &MakeToggle(left, "InvertLookToggle", "InvertLookCaption", "INVERT LOOK", false);

    handler.SoundSlider =
        &MakeSlider(right, "SoundSlider", "SoundCaption", "SOUND", 0, 1, 1, Percent);
    handler.MusicSlider =
        &MakeSlider(right, "MusicSlider", "MusicCaption", "MUSIC", 0, 1, 1, Percent);
    handler.LookSensitivitySlider = &MakeSlider(
        right, "LookSensitivitySlider", "LookSensitivityCaption", "LOOK SPEED", 0.2f, 3, 1, Times);
    settings.SetActive(false);
    return settings;
}

}  // namespace content
