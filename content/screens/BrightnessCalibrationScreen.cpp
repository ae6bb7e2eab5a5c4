/*
 * Builds the brightness dialog and wires its parts into the handler on the root object. The
 * widgets nest as panel, dialog, then a body row with the symbol box and the controls column. The
 * handler receives pointers to the panel, symbol, slider and button, and the finished tree is
 * handed back with its panel hidden.
 */
#include "content/screens/BrightnessCalibrationScreen.h"

#include "content/ui/Icons.h"
#include "content/ui/SettingRows.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "game/menus/BrightnessCalibrationUIHandler.h"
#include "game/shell/PlayerOptions.h"

namespace content {

using W = WidgetBuilder;

// The symbol on true black on the left; what to do, the slider and DONE on the right, so it
// all fits a short phone held sideways.
engine::GameObject& BuildBrightnessCalibration(engine::GameObject& screen) {
    engine::GameObject& root = W::Fill(screen, "BrightnessCalibration");
    auto& handler = root.AddComponent<game::BrightnessCalibrationUIHandler>();
    engine::GameObject* dialog = nullptr;
    // Modal yields two objects: the panel, shown or hidden as a whole, and through the last
    // argument the dialog that takes the contents.
    engine::GameObject& panel = W::Modal(root, "CalibrationPanel", {900, 420},
                                         {300, 3 * W::kTouch + 2 * W::kMinGap + 84}, dialog);
    handler.Panel = &panel;
    engine::GameObject& heading = W::Item(*dialog, "Heading", {800, 60}, {200, 36});
    W::Size(heading, {800, 60}, {200, 36}, 0, 1);
    W::Label(heading, "BRIGHTNESS", 44).style = engine::Text::Style::Bold;

    engine::GameObject& body = W::Row(*dialog, "Body", 24);
    W::Size(body, {-1, -1}, {-1, -1}, 1);
    engine::GameObject& box =
        W::Item(body, "SymbolBox", {260, 260}, {W::kTouch * 1.5f, W::kTouch * 1.5f});
    W::Size(box, {260, 260}, {W::kTouch * 1.5f, W::kTouch * 1.5f}, 0, 1);
    W::Paint(box, {0, 0, 0, 1});
    engine::GameObject& symbol = W::Fill(box, "Symbol", 24);
    // At 0.05 grey on pure black the ghost is almost lost, which makes it a gauge for the slider.
    handler.Symbol = &W::Icon(symbol, icons::kGhost, {0.05f, 0.05f, 0.05f, 1});

    engine::GameObject& side = W::Column(body, "Controls");
    // The least height leaves room for the message's 20 units, two touch-high rows and one gap.
    W::Size(side, {560, 260}, {200, 2 * W::kTouch + W::kMinGap + 20}, 1);
    engine::GameObject& what = W::Item(side, "Message", {560, 90}, {200, 20});
    W::Size(what, {560, 90}, {200, 20}, 1, 1);
    W::Label(what, "Move the slider until the ghost is barely visible.", 28);
    auto& slider = SettingRows::Slider(
        side, "CalibrationSlider", "BRIGHTNESS", game::PlayerOptions::kMinBrightness,
        game::PlayerOptions::kMaxBrightness, 1, SettingRows::Percent);
    slider.navigationStep = 0.05f;
    slider.focusFirst = true;
    handler.CalibrationSlider = &slider;
    engine::Button& done = W::MakeButton(W::Item(side, "DoneBtn", {260, 76}, {160, W::kTouch}),
                                         "DONE", W::Palette::kBlood);
    done.backAction = true;  // Escape keeps what the slider shows
    handler.DoneBtn = &done;
    // Only the panel is switched off. The root with the handler stays active.
    panel.SetActive(false);
    return root;
}

}  // namespace content
