#include "content/screens/LevelSelectionScreen.h"

#include <string>

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "game/menus/LevelSelectionUIHandler.h"
#include "game/shell/GameConstants.h"
#include "game/shell/SoundManager.h"

namespace content {

using W = WidgetBuilder;

engine::GameObject& BuildLevelSelectionScreen(engine::GameObject& screen) {
    engine::GameObject& levels = W::Fill(screen, "Level Selection");
    auto& handler = levels.AddComponent<game::LevelSelectionUIHandler>();
    const engine::Ref<game::LevelSelectionUIHandler> self = &handler;
    W::Label(W::Place(levels, "Title", {0.5f, 1}, {0, -90}, {900, 90}), "CHOOSE A HOUSE", 56);
    // Two rows of five houses, numbered from 1 as a player counts them; left of centre, so a
    // poster ad at the right edge covers none of them.
    for (int i = 0; i < game::GameConstants::TotalLevelsInGame; ++i) {
        const engine::Vec2 at{-480.0f + 190.0f * static_cast<float>(i % 5),
                              90.0f - 170.0f * static_cast<float>(i / 5)};
        engine::GameObject& b =
            W::Place(levels, "Levels" + std::to_string(i), {0.5f, 0.5f}, at, {150, 130});
        engine::Button& button = W::MakeButton(b, std::to_string(i + 1), W::Palette::kSoot, 44);
        // Locked houses stay dark and half see-through until the menu shell enables them.
        button.colors.disabled = {0.35f, 0.35f, 0.38f, 0.45f};
        button.SetInteractable(false);
        button.onClick.Add([self, i] {
            if (game::SoundManager* sound = game::SoundManager::soundManager.get())
                sound->PlayButtonSound();
            if (self) self->PlayLevel(i);
        });
        handler.Levels.push_back(&button);
    }
    handler.BackBtn = &W::MakeButton(W::Place(levels, "BackBtn", {0, 0}, {130, 70}, {200, 70}),
                                     "BACK", W::Palette::kSoot);
    engine::Button& rewarded =
        W::MakeButton(W::Place(levels, "RewardedBtn", {1, 0}, {-220, 70}, {380, 70}),
                      "UNLOCK NEXT  \u25B6 VIDEO", W::Palette::kBlood, 26);
    handler.RewardedBtn = &rewarded;
    auto& video = rewarded.gameObject().AddComponent<game::SimpleRewardedVideoHandler>();
    video.CurrentRewardedVideoAction = "UnlockLevel";
    video.RewardedAction.Add([self] {
        if (self) self->UnlockNextLevel();
    });
    levels.SetActive(false);
    return levels;
}

}  // namespace content
