#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}

namespace game {

// The level selection screen, on "Level Selection" inside the main-menu screen: one button per
// level (the menu shell enables the unlocked ones), a back button, and a rewarded video that
// unlocks the next level until every level is open.
class LevelSelectionUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Button> BackBtn;
    engine::Ref<engine::Button> RewardedBtn;          // hidden once every level is unlocked
    std::vector<engine::Ref<engine::Button>> Levels;  // element i plays level i
    engine::Ref<engine::GameObject> MainMenu;         // sibling "Main Menu"

    void Awake() override;
    void Start() override;

    // Bound by the screen's content to each level button; no range or unlock check, the
    // disabled look of locked buttons is the guard.
    void PlayLevel(int Level);
    // The rewarded video's reward: one more level, stored at once.
    void UnlockNextLevel();
    void InitLevelSelection();
    // Starts the routine that hides RewardedBtn once the stored count equals the number of
    // levels.
    void CheckLevelsUnlockedState();

    void BackAction();

  private:
    engine::Routine CheckLevelsUnlockedStateRoutine();
};

}  // namespace game
