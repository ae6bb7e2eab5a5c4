/*
 * Builds the rows of a settings menu: switches, sliders, lists of choices and plain buttons. The
 * control component goes on the same object as the painted strip, so the strip is what a tap lands
 * on. Slider and Choice share ValueRow and differ in format and range: a choice is a slider over
 * whole-number indices that shows a name instead of a number. Each builder hands back its control
 * for the caller to wire up.
 */
#include "content/ui/SettingRows.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content {

using W = WidgetBuilder;

namespace {

engine::GameObject& Row(engine::GameObject& column, const std::string& name) {
    engine::GameObject& o = W::Item(column, name, {560, 76}, {200, W::kTouch});
    W::Paint(o, W::Palette::kSoot);
    return o;
}

// The caption, from the left edge to `right` units short of the right one.
engine::Text& Caption(engine::GameObject& row, const std::string& name, const std::string& text,
                      float right) {
    engine::GameObject& o = W::Fill(row, name);
    // Offsets are measured from the row's own corners, so the insets at the right and the top are
    // negative.
    o.GetComponent<engine::RectTransform>()->SetOffsetMin({16, 4});
    o.GetComponent<engine::RectTransform>()->SetOffsetMax({-right, -4});
    engine::Text& label = W::Label(o, text, SettingRows::kCaptionSize);
    label.alignment = engine::Text::Alignment::MiddleLeft;
    return label;
}

// Captions are named after their row: "SoundSlider" has "SoundCaption".
std::string CaptionName(const std::string& row) {
    // The name must be longer than the suffix, so a row called just "Toggle" gets "ToggleCaption",
    // not a bare "Caption".
    for (const char* suffix : {"Slider", "Toggle", "Btn"})
        if (row.size() > std::string(suffix).size() && row.ends_with(suffix))
            return row.substr(0, row.size() - std::string(suffix).size()) + "Caption";
    return row + "Caption";
}

engine::Slider& ValueRow(engine::GameObject& column, const std::string& name,
                         const std::string& caption, float valueWidth) {
    engine::GameObject& row = Row(column, name);
    auto& slider = row.AddComponent<engine::Slider>();
    Caption(row, CaptionName(name), caption, valueWidth + 16);
    // With a width of 96 the number spans from 104 to 8 units short of the right edge, and the
    // caption stops at 112, which leaves a gap of 8.
    engine::GameObject& number =
        W::Place(row, "Value", {1, 0.5f}, {-8 - valueWidth / 2, 0}, {valueWidth, 60});
    auto& text = W::Label(number, "", SettingRows::kCaptionSize);
    text.alignment = engine::Text::Alignment::MiddleRight;
    slider.valueText = &text;
    return slider;
}

}  // namespace

engine::Toggle& SettingRows::Toggle(engine::GameObject& column, const std::string& name,
                                    const std::string& caption, bool on) {
    engine::GameObject& row = Row(column, name);
    auto& toggle = row.AddComponent<engine::Toggle>();
    Caption(row, CaptionName(name), caption, 72);
    engine::GameObject& box = W::Place(row, "Box", {1, 0.5f}, {-40, 0}, {44, 44});
    // The box and its checkmark let taps through to the row, which carries the Toggle.
    W::Paint(box, {0.05f, 0.05f, 0.06f, 1}).raycastTarget = false;
    auto& mark = W::Paint(W::Fill(box, "Checkmark", 9), W::Palette::kBone);
    mark.raycastTarget = false;
    toggle.graphic = &mark;
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

engine::Slider& SettingRows::Slider(engine::GameObject& column, const std::string& name,
                                    const std::string& caption, float min, float max, float value,
                                    std::function<std::string(float)> format) {
    engine::Slider& slider = ValueRow(column, name, caption, 96);
    // Format and range go in before the value, so the value is set on a slider that already has
    // its own limits and text form.
    slider.valueFormat = std::move(format);
    slider.SetRange(min, max);
    slider.SetValueWithoutNotify(value);
    return slider;
}

namespace {
void Choices(engine::Slider& slider, std::vector<std::string> choices, int chosen) {
    // The formatter outlives this call, so it shares ownership of the names; copies of it point to
    // one list.
    const auto names = std::make_shared<std::vector<std::string>>(std::move(choices));
    slider.wholeNumbers = true;
    slider.valueFormat = [names](float v) {
        const long i = std::lround(v);
        // An index outside the list gives an empty text instead of reading past the end.
        return i >= 0 && i < static_cast<long>(names->size()) ? (*names)[static_cast<size_t>(i)]
                                                              : std::string();
    };
    // Three names give the range 0 to 2. The list needs at least one name: size() is unsigned, and
    // 0 - 1 would wrap to a huge limit.
    slider.SetRange(0, static_cast<float>(names->size() - 1));
    slider.SetValueWithoutNotify(static_cast<float>(chosen));
}
}  // namespace

engine::Slider& SettingRows::Choice(engine::GameObject& column, const std::string& name,
                                    const std::string& caption, std::vector<std::string> choices,
                                    int chosen, float valueWidth) {
    engine::Slider& slider = ValueRow(column, name, caption, valueWidth);
    Choices(slider, std::move(choices), chosen);
    return slider;
}

engine::Slider& SettingRows::CompactChoice(engine::GameObject& parent, const std::string& name,
                                           const std::string& caption,
                                           std::vector<std::string> choices, int chosen) {
    engine::GameObject& row = W::Item(parent, name, {360, 88}, {120, W::kTouch});
    W::Size(row, {360, 88}, {120, W::kTouch}, 1);
    W::Paint(row, W::Palette::kSoot);
    auto& slider = row.AddComponent<engine::Slider>();
    // Caption and value are stacked instead of side by side: 30 + 44 units fit the 80 that the
    // inset of 4 leaves of the row's 88.
    engine::GameObject& lines = W::Fill(row, "Lines", 4);
    auto& column = lines.AddComponent<engine::StackLayout>();
    column.spacing = 0;
    column.minSpacing = 0;
    column.fillCross = true;
    engine::GameObject& top = W::Item(lines, CaptionName(name), {340, 30}, {0, 16});
    W::Size(top, {340, 30}, {0, 16}, 1);
    W::Label(top, caption, 20, W::Palette::kAsh);
    engine::GameObject& value = W::Item(lines, "Value", {340, 44}, {0, 18});
    W::Size(value, {340, 44}, {0, 18}, 1);
    slider.valueText = &W::Label(value, "", SettingRows::kCaptionSize);
    Choices(slider, std::move(choices), chosen);
    return slider;
}

engine::Button& SettingRows::Action(engine::GameObject& column, const std::string& name,
                                    const std::string& caption) {
    engine::GameObject& row = Row(column, name);
    auto& button = row.AddComponent<engine::Button>();
    // The 16 on the right matches Caption's inset on the left, so the centred text sits in the
    // middle of the row.
    Caption(row, CaptionName(name), caption, 16).alignment = engine::Text::Alignment::MiddleCenter;
    return button;
}

std::string SettingRows::Percent(float v) {
    // Rounds before the cast: 0.456 shows as 46%, where the cast alone would give 45%.
    return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

std::string SettingRows::Times(float v) {
    char buf[16];
    // %g drops trailing zeros, so 2 shows as "2x" and 1.5 as "1.5x"; its six significant digits
    // also hide float noise such as 1.10000002.
    std::snprintf(buf, sizeof buf, "%gx", static_cast<double>(v));
    return buf;
}

}  // namespace content
