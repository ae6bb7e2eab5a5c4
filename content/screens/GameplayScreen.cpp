#include "content/screens/GameplayScreen.h"

#include <functional>
#include <string>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/screens/GameplayControls.h"
#include "content/ui/Icons.h"
#include "content/ui/SettingRows.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelCompleteMenuUIHandler.h"
#include "game/gameplay/LevelFailMenuUIHandler.h"
#include "game/gameplay/PauseMenuUIHandler.h"
#include "game/gameplay/TouchControlsUIHandler.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/PlayerOptions.h"

namespace content {

using W = WidgetBuilder;

namespace {

constexpr int kGameplaySortingOrder = 0;
constexpr float kPanelScaleSpeed = 0.35f;

engine::Button& PanelButton(engine::GameObject& row, const std::string& name,
                            const std::string& label, engine::Color color) {
    return W::MakeButton(W::Item(row, name, {230, 80}, {110, W::kTouch}), label, color);
}

// A panel over the whole screen that dims the level behind it and holds a dialog that scales
// in from nothing: the heading on top, the panel's own lines, its buttons in a row below.
engine::GameObject& PanelShell(engine::GameObject& root, const std::string& name,
                               const std::string& heading, engine::GameObject*& dialogOut,
                               float height, float minHeight = 3 * W::kTouch + 40) {
    engine::GameObject* dialog = nullptr;
    engine::GameObject& panel = W::Modal(root, name, {780, height}, {300, minHeight}, dialog);
    dialog->transform().SetLocalScale(engine::Vec3(0));
    engine::GameObject& title = W::Item(*dialog, "Heading", {700, 70}, {200, 40});
    W::Size(title, {700, 70}, {200, 40}, 0, 1);
    W::Label(title, heading, 46).style = engine::Text::Style::Bold;
    panel.SetActive(false);
    dialogOut = dialog;
    return panel;
}

engine::GameObject& ButtonRow(engine::GameObject& dialog) {
    engine::GameObject& row = W::Row(dialog, "Buttons", 20);
    W::Size(row, {-1, -1}, {-1, -1}, 1);
    return row;
}

void BuildPauseMenu(engine::GameObject& root, game::GameplayHandler& session) {
    engine::GameObject* dialog = nullptr;
    engine::GameObject& panel =
        PanelShell(root, "PauseMenu", "PAUSED", dialog, 400, 4 * W::kTouch + 2 * W::kMinGap + 44);
    auto& pause = panel.AddComponent<game::PauseMenuUIHandler>();
    pause.DialougRef = dialog;
    pause.ScaleSpeed = kPanelScaleSpeed;
    // The difficulty and the speed, as in the settings, so they can change without leaving.
    engine::GameObject& options = W::Row(*dialog, "Options", 20);
    std::vector<std::string> speeds;
    for (float s : game::PlayerOptions::kGameSpeeds) speeds.push_back(SettingRows::Times(s));
    pause.DifficultySlider = &SettingRows::CompactChoice(options, "DifficultySlider", "DIFFICULTY",
                                                         game::PlayerOptions::DifficultyNames(), 1);
    pause.GameSpeedSlider =
        &SettingRows::CompactChoice(options, "GameSpeedSlider", "GAME SPEED", speeds, 2);
    engine::GameObject& row = ButtonRow(*dialog);
    pause.ResumeBtn = &PanelButton(row, "ResumeBtn", "RESUME", W::Palette::kBlood);
    // Escape or the controller's east button over the pause menu resumes, as it paused.
    pause.ResumeBtn->focusFirst = pause.ResumeBtn->backAction = true;
    pause.RestartBtn = &PanelButton(row, "RestartBtn", "RESTART", W::Palette::kSoot);
    pause.HomeBtn = &PanelButton(row, "HomeBtn", "HOME", W::Palette::kSoot);
    session.PauseMenu = &panel;
}

// The two counts line up in one column: the texts' tabs go to the same stop.
engine::Text& CoinLine(engine::GameObject& dialog, const std::string& name,
                       const std::string& text) {
    engine::GameObject& line = W::Item(dialog, name, {520, 50}, {240, 30});
    auto& label = W::Label(line, text, 32);
    label.alignment = engine::Text::Alignment::MiddleLeft;
    return label;
}

template <class Panel>
Panel& ResultShell(engine::GameObject& root, const std::string& name, const std::string& heading,
                   engine::GameObject*& dialog) {
    engine::GameObject& panel = PanelShell(root, name, heading, dialog, 440);
    auto& handler = panel.AddComponent<Panel>();
    handler.DialougRef = dialog;
    handler.ScaleSpeed = kPanelScaleSpeed;
    handler.CoinsEarned = &CoinLine(*dialog, "CoinsEarned", "coins earned:\t\t0");
    handler.TotalCoinEarned = &CoinLine(*dialog, "TotalCoinEarned", "total coins:\t\t\t0");
    return handler;
}

void BuildResultPanels(engine::GameObject& root, game::GameplayHandler& session) {
    engine::GameObject* dialog = nullptr;
    auto& complete = ResultShell<game::LevelCompleteMenuUIHandler>(root, "LevelCompleteMenu",
                                                                   "YOU ESCAPED", dialog);
    engine::GameObject& won = ButtonRow(*dialog);
    complete.HomeBtn = &PanelButton(won, "HomeBtn", "HOME", W::Palette::kSoot);
    complete.RestartBtn = &PanelButton(won, "RestartBtn", "RESTART", W::Palette::kSoot);
    complete.NextBtn = &PanelButton(won, "NextBtn", "NEXT", W::Palette::kBlood);
    complete.NextBtn->focusFirst = true;
    session.LevelCompleteMenu = &complete.gameObject();

    auto& failed =
        ResultShell<game::LevelFailMenuUIHandler>(root, "LevelFailMenu", "SHE FOUND YOU", dialog);
    engine::GameObject& lost = ButtonRow(*dialog);
    failed.HomeBtn = &PanelButton(lost, "HomeBtn", "HOME", W::Palette::kSoot);
    failed.RestartBtn = &PanelButton(lost, "RestartBtn", "TRY AGAIN", W::Palette::kBlood);
    failed.RestartBtn->focusFirst = true;
    session.LevelFailMenu = &failed.gameObject();
}

// A rewarded-video button: its tag asks for a video, and the reward runs `reward` when the ad
// manager reports the video earned for this button.
void Rewarded(engine::Button& button, const std::string& tag, std::function<void()> reward) {
    auto& handler = button.gameObject().AddComponent<game::SimpleRewardedVideoHandler>();
    handler.CurrentRewardedVideoAction = tag;
    handler.RewardedAction.Add(std::move(reward));
}

// The HUD's corner: pause, and beside it the two videos that help against her, in a row where
// the screen is wide and stacked where it is not (TouchControlsUIHandler chooses, and keeps the
// on-screen controls under them).
engine::GameObject& BuildCornerButtons(engine::GameObject& root, game::GameplayHandler& session) {
    engine::GameObject& corner = W::Safe(root, "Corner");
    auto& row = *corner.GetComponent<engine::StackLayout>();
    row.axis = engine::StackLayout::Axis::Horizontal;
    row.align = 1;       // at the right edge
    row.crossAlign = 1;  // along the top

    engine::GameObject& group = W::Column(corner, "RewardeAdBTN", W::kMinGap);
    group.GetComponent<engine::StackLayout>()->crossAlign = 1;
    engine::Button& shield =
        W::IconButton(W::Item(group, "RewardeAdBTNInvulnerable", {300, 64}, {W::kTouch, W::kTouch}),
                      icons::kFilm, "SHIELD 20 S", W::Palette::kSoot, 24);
    engine::Button& calm =
        W::IconButton(W::Item(group, "RewardeAdBTNStopAI", {300, 64}, {W::kTouch, W::kTouch}),
                      icons::kFilm, "STOP HER 10 S", W::Palette::kSoot, 24);
    shield.navigable = calm.navigable = false;
    engine::Button& pause =
        W::IconButton(W::Item(corner, "PauseBtn", {88, 80}, {W::kTouch, W::kTouch}), icons::kPause,
                      "", W::Palette::kSoot, 40);
    session.PauseBtn = &pause;
    // In play the keys and the controller walk and pause (Escape, start): the HUD's buttons
    // are for fingers and never take the focus from the house.
    pause.navigable = false;
    const engine::Ref<game::GameplayHandler> s = &session;
    Rewarded(shield, "Invulnerable", [s] {
        if (s) s->RewardedInvulnerableAdActionComplete();
    });
    Rewarded(calm, "StopAI", [s] {
        if (s) s->RewardedStopAIAdActionComplete();
    });
    session.RewardeAdBTN = &group;
    session.RewardeAdBTNInvulnerable = &shield.gameObject();
    session.RewardeAdBTNStopAI = &calm.gameObject();
    return corner;
}

}  // namespace

engine::TemplateRef GameplayScreen() {
    return engine::MakeTemplate("GameplayCanvas", [](engine::GameObject& root) {
        W::MakeCanvas(root, kGameplaySortingOrder);
        auto& session = root.AddComponent<game::GameplayHandler>();
        session.Levels = LevelTemplates();

        // Over the view: the hit feedback, then the on-screen controls, which the cut-scenes
        // hide through the menu shell.
        BuildHurtFeedback(root);
        engine::GameObject& controls = BuildOnScreenControls(root);
        if (game::MenuHandler* shell = game::MenuHandler::menuHandler.get())
            shell->gpButtons = {&controls};

        engine::GameObject& corner = BuildCornerButtons(root, session);
        if (auto* touch = controls.GetComponent<game::TouchControlsUIHandler>()) {
            touch->TopButtons = &corner;
            touch->TopVideos = session.RewardeAdBTN->GetComponent<engine::StackLayout>();
        }

        engine::GameObject& fade = W::Fill(root, "FadeImage");
        engine::Image& black = W::Paint(fade, {0, 0, 0, 1});
        black.raycastTarget = false;
        fade.SetActive(false);
        session.FadeImage = &black;

        BuildResultPanels(root, session);
        BuildPauseMenu(root, session);  // last: Escape over a result screen pauses on top of it
    });
}

}  // namespace content
