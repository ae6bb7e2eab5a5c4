#include "content/screens/LevelSelectionScreen.h"

#include <algorithm>
#include <string>

#include "content/ui/Icons.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "game/menus/LevelSelectionUIHandler.h"
#include "game/menus/LockedLevelLook.h"
#include "game/shell/GameConstants.h"
#include "game/shell/SoundManager.h"

namespace content {

using W = WidgetBuilder;

// Back and the title across the top, with the video that unlocks the next house; the ten
// houses in two rows of five below, numbered from 1 as a player counts them, a lock on each
// one not yet open.
engine::GameObject& BuildLevelSelectionScreen(engine::GameObject& screen) {
    engine::GameObject& levels = W::Fill(screen, "Level Selection");
    auto& handler = levels.AddComponent<game::LevelSelectionUIHandler>();
    const engine::Ref<game::LevelSelectionUIHandler> self = &handler;
    engine::GameObject& area = W::Safe(levels, "Layout");

    engine::Button* back = nullptr;
    engine::GameObject& bar = W::TopBar(area, "CHOOSE A HOUSE", back);
    handler.BackBtn = back;
    engine::Button& rewarded =
        W::IconButton(W::Item(bar, "RewardedBtn", {330, 76}, {W::kTouch, W::kTouch}), icons::kFilm,
                      "UNLOCK NEXT", W::Palette::kBlood, 26);
    handler.RewardedBtn = &rewarded;
    auto& video = rewarded.gameObject().AddComponent<game::SimpleRewardedVideoHandler>();
    video.CurrentRewardedVideoAction = "UnlockLevel";
    video.RewardedAction.Add([self] {
        if (self) self->UnlockNextLevel();
    });

    engine::GameObject& grid = W::Column(area, "Houses", 24);
    W::Size(grid, {-1, -1}, {-1, -1}, 1);
    engine::GameObject* row = nullptr;
    // Two rows of five for ten houses; more houses make the rows longer.
    const int perRow = std::max(5, (game::GameConstants::TotalLevelsInGame + 1) / 2);
    for (int i = 0; i < game::GameConstants::TotalLevelsInGame; ++i) {
        if (i % perRow == 0) row = &W::Row(grid, "Row" + std::to_string(i / perRow), 24);
        engine::GameObject& b =
            W::Item(*row, "Levels" + std::to_string(i), {150, 120}, {W::kTouch, W::kTouch});
        engine::Button& button = W::MakeButton(b, std::to_string(i + 1), W::Palette::kSoot, 44);
        // Locked houses stay dark, with a lock, until the menu shell enables them.
        button.colors.disabled = {0.35f, 0.35f, 0.38f, 0.6f};
        button.SetInteractable(false);
        button.focusFirst = i == 0;
        engine::GameObject& lock = W::Fill(b, "Lock", 14);
        W::Icon(lock, icons::kLock, W::Palette::kAsh);
        auto& look = b.AddComponent<game::LockedLevelLook>();
        look.Button = &button;
        look.Lock = &lock;
        if (engine::Transform* number = b.transform().Find("Text"))
            look.Number = &number->gameObject();
        button.onClick.Add([self, i] {
            if (game::SoundManager* sound = game::SoundManager::soundManager.get())
                sound->PlayButtonSound();
            if (self) self->PlayLevel(i);
        });
        handler.Levels.push_back(&button);
    }
    levels.SetActive(false);
    return levels;
}

}  // namespace content
