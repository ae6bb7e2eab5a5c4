#include "content/screens/GameplayScreen.h"

#include <functional>
#include <string>

#include "content/levels/LevelBuilder.h"
#include "content/screens/GameplayControls.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelCompleteMenuUIHandler.h"
#include "game/gameplay/LevelFailMenuUIHandler.h"
#include "game/gameplay/PauseMenuUIHandler.h"
#include "game/shell/MenuHandler.h"

namespace content {

using W = WidgetBuilder;

namespace {

constexpr int kGameplaySortingOrder = 0;
constexpr float kPanelScaleSpeed = 0.35f;

engine::Button& PanelButton(engine::GameObject& dialog, const std::string& name,
                            const std::string& label, float x, engine::Color color) {
    return W::MakeButton(W::Place(dialog, name, {0.5f, 0}, {x, 70}, {230, 72}), label, color);
}

// A panel over the whole screen holding a dialog that scales in from nothing.
engine::GameObject& PanelShell(engine::GameObject& root, const std::string& name,
                               const std::string& heading, engine::GameObject*& dialogOut) {
    engine::GameObject& panel = W::Fill(root, name);
    W::Paint(panel, W::Palette::kVeil);
    engine::GameObject& dialog = W::Place(panel, "DialougRef", {0.5f, 0.5f}, {0, 0}, {780, 440});
    W::Paint(dialog, W::Palette::kPanel);
    dialog.transform().SetLocalScale(engine::Vec3(0));
    W::Label(W::Place(dialog, "Heading", {0.5f, 1}, {0, -60}, {700, 70}), heading, 46).style =
        engine::Text::Style::Bold;
    panel.SetActive(false);
    dialogOut = &dialog;
    return panel;
}

void BuildPauseMenu(engine::GameObject& root, game::GameplayHandler& session) {
    engine::GameObject* dialog = nullptr;
    engine::GameObject& panel = PanelShell(root, "PauseMenu", "PAUSED", dialog);
    auto& pause = panel.AddComponent<game::PauseMenuUIHandler>();
    pause.DialougRef = dialog;
    pause.ScaleSpeed = kPanelScaleSpeed;
    pause.ResumeBtn = &PanelButton(*dialog, "ResumeBtn", "RESUME", -250, W::Palette::kBlood);
    pause.RestartBtn = &PanelButton(*dialog, "RestartBtn", "RESTART", 0, W::Palette::kSoot);
    pause.HomeBtn = &PanelButton(*dialog, "HomeBtn", "HOME", 250, W::Palette::kSoot);
    session.PauseMenu = &panel;
}

template <class Panel>
Panel& ResultShell(engine::GameObject& root, const std::string& name, const std::string& heading,
                   engine::GameObject*& dialog) {
    engine::GameObject& panel = PanelShell(root, name, heading, dialog);
    auto& handler = panel.AddComponent<Panel>();
    handler.DialougRef = dialog;
    handler.ScaleSpeed = kPanelScaleSpeed;
    auto& earned = W::Label(W::Place(*dialog, "CoinsEarned", {0.5f, 0.5f}, {0, 40}, {600, 50}),
                            "coins earned:\t\t0", 32);
    auto& total = W::Label(W::Place(*dialog, "TotalCoinEarned", {0.5f, 0.5f}, {0, -20}, {600, 50}),
                           "total coins:\t\t\t0", 32);
    handler.CoinsEarned = &earned;
    handler.TotalCoinEarned = &total;
    return handler;
}

void BuildResultPanels(engine::GameObject& root, game::GameplayHandler& session) {
    engine::GameObject* dialog = nullptr;
    auto& complete = ResultShell<game::LevelCompleteMenuUIHandler>(root, "LevelCompleteMenu",
                                                                   "YOU ESCAPED", dialog);
    complete.NextBtn = &PanelButton(*dialog, "NextBtn", "NEXT", 250, W::Palette::kBlood);
    complete.RestartBtn = &PanelButton(*dialog, "RestartBtn", "RESTART", 0, W::Palette::kSoot);
    complete.HomeBtn = &PanelButton(*dialog, "HomeBtn", "HOME", -250, W::Palette::kSoot);
    session.LevelCompleteMenu = &complete.gameObject();

    auto& failed =
        ResultShell<game::LevelFailMenuUIHandler>(root, "LevelFailMenu", "SHE FOUND YOU", dialog);
    failed.RestartBtn = &PanelButton(*dialog, "RestartBtn", "TRY AGAIN", 130, W::Palette::kBlood);
    failed.HomeBtn = &PanelButton(*dialog, "HomeBtn", "HOME", -130, W::Palette::kSoot);
    session.LevelFailMenu = &failed.gameObject();
}

// A rewarded-video button: its tag asks for a video, and the reward runs `reward` when the ad
// manager reports the video earned for this button.
void Rewarded(engine::Button& button, const std::string& tag, std::function<void()> reward) {
    auto& handler = button.gameObject().AddComponent<game::SimpleRewardedVideoHandler>();
    handler.CurrentRewardedVideoAction = tag;
    handler.RewardedAction.Add(std::move(reward));
}

void BuildRewardButtons(engine::GameObject& root, game::GameplayHandler& session) {
    engine::GameObject& group = W::Place(root, "RewardeAdBTN", {1, 1}, {-190, -150}, {340, 150});
    engine::Button& shield =
        W::MakeButton(W::Place(group, "RewardeAdBTNInvulnerable", {0.5f, 1}, {0, -35}, {330, 64}),
                      "20 S SHIELD (VIDEO)", W::Palette::kSoot, 22);
    engine::Button& calm =
        W::MakeButton(W::Place(group, "RewardeAdBTNStopAI", {0.5f, 0}, {0, 35}, {330, 64}),
                      "STOP HER 10 S (VIDEO)", W::Palette::kSoot, 22);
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

        engine::Button& pause = W::MakeButton(
            W::Place(root, "PauseBtn", {1, 1}, {-60, -50}, {90, 70}), "II", W::Palette::kSoot, 32);
        session.PauseBtn = &pause;
        BuildRewardButtons(root, session);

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
