#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class LevelManager;

// The gameplay screen's session: creates the level being played, opens the pause menu,
// watches the two outcome flags once per frame and shows the result screen, applies the rule
// that unlocks the next level, reports outcomes to analytics, and carries out the two in-level
// rewards (twenty seconds of invulnerability; ten seconds with the ghost girl switched off).
// The picture counter and the two flags belong to the screen, not to the level: a level
// created again in the same screen keeps them.
class GameplayHandler : public engine::Script {
  public:
    engine::Ref<engine::Button> PauseBtn;
    engine::Ref<engine::GameObject> PauseMenu;
    engine::Ref<engine::GameObject> RewardeAdBTNInvulnerable;
    engine::Ref<engine::GameObject> RewardeAdBTNStopAI;
    engine::Ref<engine::GameObject> RewardeAdBTN;  // the group of rewarded buttons
    engine::Ref<engine::GameObject> LevelFailMenu;
    engine::Ref<engine::GameObject> LevelCompleteMenu;
    engine::Ref<engine::Image> FadeImage;
    std::vector<engine::TemplateRef> Levels;  // element i is level i
    engine::Ref<engine::GameObject> SpawnedLevel;
    bool isLevelComplete = false;  // won, not yet handled
    bool isLevelFailed = false;    // lost, not yet handled
    int Counter = 0;               // pictures hung in the mission-one task

    // Creates level GameConstants::CurrentLevel at the origin.
    void SpawnLevel();
    // The level controller of the current level, or null.
    LevelManager* CurrentSpawnedLevel() const;
    void PauseGame();
    void ShowLevelComplete();
    void ShowLevelFailed();
    // Reward actions of the two rewarded-video buttons.
    void RewardedInvulnerableAdActionComplete();
    void RewardedStopAIAdActionComplete();

    // The kit's death routine reaches the running session through this hook.
    static void InstallDeathHook();
    // Automation queries `coins` and `counter`.
    static void RegisterAutomation();

    // The level's world runs at the player's game speed while the screen lives.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    double lastHitSeen_ = -16;  // game time of the last hit on the player that rumbled
    engine::Routine waitforRewardedAction();
    int focusLossesSeen_ = 0;  // the application's focus losses already answered
    engine::Routine waitforagainAI();
};

// Switches the ghost girl's behaviour and attack components (not her object) on or off.
void SetGhostComponentsEnabled(engine::GameObject* ghost, bool enabled);

}  // namespace game
