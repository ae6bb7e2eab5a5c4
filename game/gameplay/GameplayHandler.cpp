/*
 * Runs one play session: creates the chosen level, opens the pause, win and fail panels, and
 * applies the timed rewards. OnEnable registers the session with the shell's MenuHandler, through
 * which the death hook and the automation queries find it. Outcomes arrive as the flags
 * isLevelComplete and isLevelFailed; Update consumes them and calls the matching Show method,
 * which opens the panel, changes the game state and logs the result. Each reward acts at once and
 * starts a coroutine that undoes it later.
 */
#include "game/gameplay/GameplayHandler.h"

#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsManager.h"
#include "game/characters/AI.h"
#include "game/gameplay/LevelManager.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/SoundManager.h"
#include "game/shell/StartManager.h"
#include "kit/npc/NpcAttack.h"
#include "kit/player/Player.h"

namespace game {

namespace {

void ChangeState(GameManager::GameState state) {
    if (GameManager* gm = GameManager::gameManager.get()) gm->ChangeGameState(state);
}

SoundManager* Sound() {
    return SoundManager::soundManager.get();
}

kit::Player* CurrentPlayer() {
    StartManager* sm = StartManager::SM.get();
    return sm ? sm->Player.get() : nullptr;
}

// The number logged is CurrentLevel as it stands, counted from 0. Without an AdsManager nothing is
// logged.
void LogOutcome(const std::string& qubixPrefix, const std::string& description) {
    const std::string n = std::to_string(GameConstants::CurrentLevel);
    if (AdsManager* ads = AdsManager::Instance.get()) {
        ads->QubixLogs(qubixPrefix + n);
        ads->LogFacebookAnalytics("Level:" + n, description);
    }
}

}  // namespace

// Switches the ghost's behaviour and attack together, so that she neither moves by her AI nor
// strikes while off. The object itself stays active, and a null ghost is ignored.
void SetGhostComponentsEnabled(engine::GameObject* ghost, bool enabled) {
    if (!ghost) return;
    if (AI* ai = ghost->GetComponent<AI>()) ai->SetEnabled(enabled);
    if (auto* attack = ghost->GetComponent<kit::NpcAttack>()) attack->SetEnabled(enabled);
}

// The hook captures nothing and looks up the session when a death happens, so it can be installed
// before any session exists and keeps working as sessions change. It only raises the flag; the
// fail panel opens from the session's next Update.
void GameplayHandler::InstallDeathHook() {
    kit::Player::SetDeathHook([] {
        MenuHandler* shell = MenuHandler::menuHandler.get();
        GameplayHandler* session = shell ? shell->gameplayHandler.get() : nullptr;
        if (session) session->isLevelFailed = true;
    });
}

// The coins query prefers the live wallet, then the stored balance, and gives 0 when there is
// neither. The counter query gives an empty value when there is no session, which a caller can
// tell apart from a count of 0.
void GameplayHandler::RegisterAutomation() {
    using engine::EventValue;
    engine::Automation::RegisterQuery(
        "coins", engine::QueryArg::None, [](const std::string&, std::string&) -> EventValue {
            if (StoreManager* wallet = StoreManager::storeManager.get())
                return wallet->GetTotalEarnedCoins();
            const auto* prefs = engine::PreferenceStore::instance();
            return prefs ? prefs->GetInt(StoreManager::kBalanceKey, 0) : 0;
        });
    engine::Automation::RegisterQuery(
        "counter", engine::QueryArg::None, [](const std::string&, std::string&) -> EventValue {
            MenuHandler* shell = MenuHandler::menuHandler.get();
            GameplayHandler* session = shell ? shell->gameplayHandler.get() : nullptr;
            return session ? EventValue(session->Counter) : EventValue();
        });
}

void GameplayHandler::OnEnable() {
    // Taking the present count as the baseline keeps focus losses from before this session from
    // opening the pause menu.
    focusLossesSeen_ = engine::AppLifecycle::focusLosses();
    if (engine::Button* pause = PauseBtn.get()) pause->onClick.Add([this] { PauseGame(); });
    // Registered before SpawnLevel, so code that runs while the level is being created can already
    // reach this session through the shell.
    if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->gameplayHandler = this;
    PlayerOptions::ApplyGameSpeed(true);
    SpawnLevel();
}

void GameplayHandler::OnDisable() {
    PlayerOptions::ApplyGameSpeed(false);  // the menus run at full speed
}

// Creates the level prefab at the origin, using CurrentLevel as an index from 0. A number out of
// range or an empty slot is logged and leaves SpawnedLevel unchanged, with no spawn event sent.
void GameplayHandler::SpawnLevel() {
    const int n = GameConstants::CurrentLevel;
    if (n < 0 || n >= static_cast<int>(Levels.size()) || !Levels[static_cast<size_t>(n)]) {
        engine::Log::Error("GameplayHandler: there is no level " + std::to_string(n) +
                           " to create");
        return;
    }
    SpawnedLevel = &engine::Instantiate(*Levels[static_cast<size_t>(n)], engine::Vec3(0),
                                        engine::math::Identity());
    if (LevelManager* level = CurrentSpawnedLevel()) {
        level->levelIndex = n;
        // Difficulty is set on the new instance's ghost, not on the prefab, so each spawn starts
        // from the authored values.
        if (engine::GameObject* ghost = level->GrudgeGirl.get())
            PlayerOptions::ApplyDifficulty(*ghost);
    }
    engine::EventStream::Emit("level", {{"index", n}, {"action", "spawn"}});
}

// Null both before a level is spawned and after its object is gone, so callers test the result
// each time.
LevelManager* GameplayHandler::CurrentSpawnedLevel() const {
    engine::GameObject* level = SpawnedLevel.get();
    return level ? level->GetComponent<LevelManager>() : nullptr;
}

void GameplayHandler::PauseGame() {
    if (SoundManager* s = Sound()) s->PlayButtonSound();
    ChangeState(GameManager::GameState::LevelPaused);
    if (engine::GameObject* menu = PauseMenu.get()) menu->SetActive(true);
}

// Polls for everything that can interrupt play: the Escape key, a lost focus, a finished level and
// a new hit on the player.
void GameplayHandler::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) PauseGame();
    // As a phone game does when a call comes in: losing the focus in play opens the pause menu.
    if (const int losses = engine::AppLifecycle::focusLosses(); losses != focusLossesSeen_) {
        focusLossesSeen_ = losses;
        // Not again over a pause or result panel (resuming leaves the state at LevelPaused).
        const auto up = [](const engine::Ref<engine::GameObject>& panel) {
            return panel && panel->activeInHierarchy();
        };
        if (!up(PauseMenu) && !up(LevelCompleteMenu) && !up(LevelFailMenu)) PauseGame();
    }
    if (isLevelComplete) {
        // The flag has to be cleared before the call, because ShowLevelComplete returns at once
        // while it is set. The failure branch below works the same way.
        isLevelComplete = false;
        ShowLevelComplete();
    }
    if (isLevelFailed) {
        isLevelFailed = false;
        ShowLevelFailed();
    }
    // Comparing hit times gives one rumble per frame at most, however many hits landed since the
    // last one.
    if (kit::Player* player = CurrentPlayer(); player && player->lastDamageTime() > lastHitSeen_) {
        lastHitSeen_ = player->lastDamageTime();
        PlayerOptions::Rumble(PlayerOptions::Haptic::Hit);
    }
}

void GameplayHandler::ShowLevelComplete() {
    if (isLevelComplete) return;
    if (SoundManager* s = Sound()) {
        s->StopMusic();
        s->PlayLevelCompleteMusic();
    }
    if (engine::GameObject* panel = LevelCompleteMenu.get()) panel->SetActive(true);
    ChangeState(GameManager::GameState::LevelComplete);

    // Unlock rule: only winning the newest unlocked level unlocks the next. The in-memory count
    // is deliberately not refreshed here (the level selection screen does that), so after the
    // last level the stored count can reach 11, which sends "next" back to the main menu.
    const int n = GameConstants::CurrentLevel;
    // The stored count is one more than the index of the newest unlocked level. Winning level 2
    // with 3 stored saves 4; replaying level 0 with 3 stored changes nothing.
    const int stored = GameConstants::StoredLevelsUnlocked();
    if (stored == n + 1 && GameConstants::TotalLevelsUnlocked < GameConstants::TotalLevelsInGame)
        GameConstants::SavePrefsData(GameConstants::LevelsUnlockedPrefs, stored + 1);

    LogOutcome("User Completed Level: ", "Completed by user");
}

void GameplayHandler::ShowLevelFailed() {
    if (isLevelFailed) return;
    if (engine::GameObject* panel = LevelFailMenu.get()) panel->SetActive(true);
    if (SoundManager* s = Sound()) s->PlayLevelFailMusic();  // the gameplay music goes on
    ChangeState(GameManager::GameState::LevelFailed);
    LogOutcome("User Failed Level: ", "Failed by user");
}

// Grants the reward for 20 s. The button stays hidden for that time, so the reward cannot be asked
// for again from it while it runs.
void GameplayHandler::RewardedInvulnerableAdActionComplete() {
    if (kit::Player* player = CurrentPlayer()) player->invulnerable = true;
    if (engine::GameObject* button = RewardeAdBTNInvulnerable.get()) button->SetActive(false);
    StartCoroutine("waitforRewardedAction", waitforRewardedAction());
}

engine::Routine GameplayHandler::waitforRewardedAction() {
    co_await engine::WaitForSeconds(20);
    // The player of this moment: a level restarted meanwhile has a new one.
    if (kit::Player* player = CurrentPlayer()) player->invulnerable = false;
    if (engine::GameObject* button = RewardeAdBTNInvulnerable.get()) button->SetActive(true);
}

// Freezes the ghost for 10 s by switching off her components, and hides the button for as long.
void GameplayHandler::RewardedStopAIAdActionComplete() {
    if (LevelManager* level = CurrentSpawnedLevel())
        SetGhostComponentsEnabled(level->GrudgeGirl.get(), false);
    if (engine::GameObject* button = RewardeAdBTNStopAI.get()) button->SetActive(false);
    StartCoroutine("waitforagainAI", waitforagainAI());
}

engine::Routine GameplayHandler::waitforagainAI() {
    co_await engine::WaitForSeconds(10);
    // The level is looked up again after the wait, so if it was replaced meanwhile this enables
    // the new ghost, which is harmless when she is already on.
    if (LevelManager* level = CurrentSpawnedLevel())
        SetGhostComponentsEnabled(level->GrudgeGirl.get(), true);
    if (engine::GameObject* button = RewardeAdBTNStopAI.get()) button->SetActive(true);
}

}  // namespace game
