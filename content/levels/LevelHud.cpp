#include "content/levels/LevelHud.h"

#include <string>

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LevelManager.h"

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

void BuildLevelHud(const LevelPlan&, engine::GameObject& root, game::LevelManager& level) {
    engine::GameObject& hud = engine::CreateGameObject("LevelHud", &root.transform());
    W::MakeCanvas(hud, kHudSortingOrder);

    for (int i = 0; i < 3; ++i) {
        engine::GameObject& marker =
            W::Place(hud, "MissionsObjective" + std::to_string(i), {0, 1}, {300, -40}, {560, 48});
        W::Paint(marker, {0, 0, 0, 0.45f}).raycastTarget = false;
        W::Label(W::Fill(marker, "Text", 8), kMissions[i], 22).alignment =
            engine::Text::Alignment::MiddleLeft;
        level.MissionsObjective.push_back(&Hidden(marker));
    }
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& icon = W::Place(hud, "Mission1Pictures" + std::to_string(i), {0, 1},
                                            {40.0f + 44.0f * static_cast<float>(i), -92}, {36, 28});
        W::Paint(icon, {0.8f, 0.68f, 0.45f, 0.9f}).raycastTarget = false;
        level.Mission1Pictures.push_back(&Hidden(icon));
    }
    for (int i = 0; i < 9; ++i) {
        engine::GameObject& notice =
            W::Place(hud, "TaskCompleteOBJ" + std::to_string(i), {0.5f, 0.5f}, {0, 140}, {520, 64});
        W::Paint(notice, {0.05f, 0.05f, 0.05f, 0.7f}).raycastTarget = false;
        W::Label(W::Fill(notice, "Text", 6), kNotices[i], 30);
        level.TaskCompleteOBJ.push_back(&Hidden(notice));
    }
    engine::GameObject& keyHint = W::Place(hud, "RoomKeyPopUp", {0.5f, 0}, {0, 150}, {640, 56});
    W::Label(keyHint, "The bedroom door is locked. Find the room key.", 26);
    level.RoomKeyPopUp = &Hidden(keyHint);
    engine::GameObject& gateHint = W::Place(hud, "MainGatePopUp", {0.5f, 0}, {0, 150}, {640, 56});
    W::Label(gateHint, "The gate is locked. Find the lock pick.", 26);
    level.MainGatePopUp = &Hidden(gateHint);
}

}  // namespace content
