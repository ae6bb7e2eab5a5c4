#include "content/levels/LevelHud.h"

#include <string>

#include "content/levels/FlashlightHint.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelManager.h"
#include "game/level/CaptionsUIHandler.h"

namespace content {

namespace {

using W = WidgetBuilder;
constexpr int kHudSortingOrder = -1;  // under the gameplay screen's panels and fade

const char* const kMissions[3] = {
    "Find the six pictures and hang them on the wall",
    "Find the room key and free your brother",
    "Take the lock pick and escape through the main gate",
};
const char* const kNotices[9] = {"Picture 1 found", "Picture 2 found",      "Picture 3 found",
                                 "Picture 4 found", "Picture 5 found",      "Picture 6 found",
                                 "Room key found",  "Your brother is free", "Lock pick found"};

engine::GameObject& Hidden(engine::GameObject& o) {
    o.SetActive(false);
    return o;
}

}  // namespace

// The objective and the pictures found at the top left, off a notch; what was just found in
// the middle; a locked door's hint low in the middle, the captions above it; the flashlight's
// hint at the top in the middle. The top right
// stays free for the gameplay screen's pause and video buttons, the bottom for the controls.
void BuildLevelHud(const LevelPlan&, engine::GameObject& root, game::LevelManager& level) {
    engine::GameObject& hud = engine::CreateGameObject("LevelHud", &root.transform());
    W::MakeCanvas(hud, kHudSortingOrder);
    engine::GameObject& area = W::Safe(hud, "Layout");
    auto& column = *area.GetComponent<engine::StackLayout>();
    column.align = 0;
    column.crossAlign = 0;
    column.spacing = 8;
    column.minSpacing = 6;

    for (int i = 0; i < 3; ++i) {
        engine::GameObject& marker =
            W::Item(area, "MissionsObjective" + std::to_string(i), {600, 60}, {240, 48});
        W::Paint(marker, {0, 0, 0, 0.55f}).raycastTarget = false;
        // Legible in a dark house on a small screen: never under 16 dp (24 units).
        W::Label(W::Fill(marker, "Text", 8), kMissions[i], 26).alignment =
            engine::Text::Alignment::MiddleLeft;
        level.MissionsObjective.push_back(&Hidden(marker));
    }
    engine::GameObject& pictures = W::Row(area, "Mission1Pictures", 8);
    pictures.GetComponent<engine::StackLayout>()->minSpacing = 6;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& icon =
            W::Item(pictures, "Mission1Pictures" + std::to_string(i), {36, 28});
        W::Paint(icon, {0.8f, 0.68f, 0.45f, 0.9f}).raycastTarget = false;
        level.Mission1Pictures.push_back(&Hidden(icon));
    }
    // Over the view, by their anchors in the safe area.
    auto free = [](engine::GameObject& o) -> engine::GameObject& {
        W::Size(o, {-1, -1}).ignoreLayout = true;
        return o;
    };
    for (int i = 0; i < 9; ++i) {
        engine::GameObject& notice = free(W::Place(area, "TaskCompleteOBJ" + std::to_string(i),
                                                   {0.5f, 0.5f}, {0, 120}, {520, 70}));
        W::Paint(notice, {0.05f, 0.05f, 0.05f, 0.75f}).raycastTarget = false;
        W::Label(W::Fill(notice, "Text", 6), kNotices[i], 30);
        level.TaskCompleteOBJ.push_back(&Hidden(notice));
    }
    engine::GameObject& keyHint =
        free(W::Place(area, "RoomKeyPopUp", {0.5f, 0}, {0, 170}, {640, 60}));
    W::Paint(keyHint, {0, 0, 0, 0.55f}).raycastTarget = false;
    W::Label(W::Fill(keyHint, "Text", 6), "The bedroom door is locked. Find the room key.", 26);
    level.RoomKeyPopUp = &Hidden(keyHint);
    engine::GameObject& gateHint =
        free(W::Place(area, "MainGatePopUp", {0.5f, 0}, {0, 170}, {640, 60}));
    W::Paint(gateHint, {0, 0, 0, 0.55f}).raycastTarget = false;
    W::Label(W::Fill(gateHint, "Text", 6), "The gate is locked. Find the lock pick.", 26);
    level.MainGatePopUp = &Hidden(gateHint);

    // Captions of the sounds that matter, above the hints; the strip grows upwards a line at a
    // time.
    engine::GameObject& captions = free(W::Place(area, "Captions", {0.5f, 0}, {0, 212}, {640, 46}));
    captions.GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 212}, {640, 46},
                                                          {0.5f, 0});
    auto& shown = captions.AddComponent<game::CaptionsUIHandler>();
    engine::GameObject& strip = W::Fill(captions, "CaptionPanel");
    W::Paint(strip, {0, 0, 0, 0.55f}).raycastTarget = false;
    engine::Text& words = W::Label(W::Fill(strip, "CaptionText", 4), "", 26);
    words.alignment = engine::Text::Alignment::MiddleCenter;
    shown.CaptionPanel = &Hidden(strip);
    shown.CaptionText = &words;
    // The flashlight's hint, once, the first time the dark would call for it: at the top in the
    // middle, clear of the captions and the locked doors' hints below.
    engine::GameObject& lightHint =
        free(W::Place(area, "FlashlightHint", {0.5f, 1}, {0, -110}, {640, 60}));
    W::Paint(lightHint, {0, 0, 0, 0.55f}).raycastTarget = false;
    W::Label(W::Fill(lightHint, "Text", 6), "Too dark to see? Switch on your flashlight.", 26);
    hud.AddComponent<FlashlightHint>().Hint = &Hidden(lightHint);
}

}  // namespace content
