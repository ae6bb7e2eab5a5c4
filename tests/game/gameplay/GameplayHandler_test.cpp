/*
 * Runs a GameplayHandler session frame by frame and checks how it turns flags, key presses and
 * rewards into menus, game states, stored unlocks and level events. The fixture first makes the
 * shell objects, then fills in the session while its screen is inactive, and activates it last,
 * which spawns the level. Tests then set a public flag or call an action, let frames or seconds
 * pass, and read the result from the session, the GameManager, the prefs or the event log. The
 * current level and the in-memory unlock count are static in GameConstants, so a test that depends
 * on them sets them itself.
 */
#include "game/gameplay/GameplayHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "game/characters/AI.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/StartManager.h"
#include "kit/npc/NpcAttack.h"
#include "kit/player/Player.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using GameState = GameManager::GameState;

// A gameplay session on a bare screen, with levels that hold only what the session touches:
// a level controller without cut-scenes, a ghost with her two components, and a registry with
// a player.
class GameplayHandlerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The shell objects come before the session, because activating the session's screen
        // registers it with the MenuHandler.
        gameManager_ = &engine::CreateGameObject("GameManager").AddComponent<GameManager>();
        menuHandler_ = &engine::CreateGameObject("MenuHandler").AddComponent<MenuHandler>();
        level_ = engine::MakeTemplate("Level", [](engine::GameObject& root) {
            auto& level = root.AddComponent<LevelManager>();
            level.ContainsCutScene = false;
            engine::GameObject& ghost = engine::CreateGameObject("GrudgeGirl", &root.transform());
            ghost.AddComponent<AI>();
            ghost.AddComponent<kit::NpcAttack>();
            level.GrudgeGirl = &ghost;
            engine::GameObject& registry =
                engine::CreateGameObject("StartManager", &root.transform());
            auto& sm = registry.AddComponent<StartManager>();
            sm.Player =
                &engine::CreateGameObject("Player", &root.transform()).AddComponent<kit::Player>();
        });
        screen_ = &engine::CreateGameObject("GameplayCanvas");
        // Held inactive while the fields below are filled, so that activation finds the level list
        // and the panels in place.
        screen_->SetActive(false);
        session_ = &screen_->AddComponent<GameplayHandler>();
        // Ten entries of one template make any CurrentLevel from 0 to 9 a valid index; the unlock
        // cases go up to 9.
        session_->Levels.assign(10, level_);
        for (auto* field :
             {&session_->LevelCompleteMenu, &session_->LevelFailMenu, &session_->PauseMenu,
              &session_->RewardeAdBTNInvulnerable, &session_->RewardeAdBTNStopAI}) {
            engine::GameObject& o = engine::CreateGameObject("Panel", &screen_->transform());
            // Panels start hidden, so a menu found active later was shown by the session.
            o.SetActive(false);
            *field = &o;
        }
        // The two reward buttons start visible instead, since claiming a reward has to hide its
        // button until the effect ends.
        session_->RewardeAdBTNInvulnerable->SetActive(true);
        session_->RewardeAdBTNStopAI->SetActive(true);
        screen_->SetActive(true);  // registers with the shell and spawns level CurrentLevel
        Frames(1);
    }

    // Raises the win flag and runs the one frame in which the session polls it.
    void Win() {
        session_->isLevelComplete = true;
        Frames(1);
    }
    // The default of -1 tells a missing key from a stored 0.
    int Stored() { return engine_->prefs().GetInt("UnlockedLevel", -1); }
    // Looked up through StartManager::SM at the time of the call, so after a respawn it gives the
    // new level's player, not the old one.
    kit::Player* ThePlayer() { return StartManager::SM->Player.get(); }

    GameManager* gameManager_ = nullptr;
    MenuHandler* menuHandler_ = nullptr;
    engine::TemplateRef level_;
    engine::GameObject* screen_ = nullptr;
    GameplayHandler* session_ = nullptr;
};

TEST_F(GameplayHandlerTest, ActivationRegistersAndCreatesTheCurrentLevel) {
    EXPECT_EQ(menuHandler_->gameplayHandler.get(), session_);
    ASSERT_NE(session_->CurrentSpawnedLevel(), nullptr);
    EXPECT_EQ(session_->SpawnedLevel->transform().position(), engine::Vec3(0));
}

// A win raises the stored count by one when that count equals the level's index plus 1. Winning
// level 3 with 4 stored gives 5; with 5 stored, 4 no longer matches and nothing changes. The
// in-memory count matters at the top: level 9 with 10 stored stays at 10 if memory also says 10,
// but goes to 11 if memory still says 1.
TEST_F(GameplayHandlerTest, UnlockRuleOnlyForTheNewestUnlockedLevel) {
    struct Case {
        int level;
        int stored;  // -1: no key
        int inMemory;
        int expected;  // -1: still no key
    } cases[] = {
        {0, -1, 1, 2},    // fresh install: the default is the in-memory 1 = level 0 + 1
        {3, 4, 1, 5},     // the newest unlocked level
        {3, 5, 1, 5},     // won again: nothing
        {2, 6, 1, 6},     // an older level: nothing
        {9, 10, 10, 10},  // all unlocked and the in-memory count knows it
        {9, 10, 1, 11},   // the in-memory count was never refreshed this run
        {0, 0, 1, 2},     // a damaged store reads as the first house open
    };
    for (const Case& c : cases) {
        // The cases share one session and one store, so the store is wiped and both static values
        // are set before each win. A stored value of -1 leaves the key absent.
        engine_->prefs().DeleteAll();
        if (c.stored >= 0) engine_->prefs().SetInt("UnlockedLevel", c.stored);
        GameConstants::CurrentLevel = c.level;
        GameConstants::TotalLevelsUnlocked = c.inMemory;
        Win();
        EXPECT_EQ(Stored(), c.expected) << "level " << c.level << " stored " << c.stored;
        if (c.expected != c.stored) {
            EXPECT_FALSE(engine_->prefs().hasPending()) << "the unlock is flushed";
        }
        EXPECT_EQ(gameManager_->CurrentState, GameState::LevelComplete);
    }
}

TEST_F(GameplayHandlerTest, FlagsAreConsumedByTheNextFramesPoll) {
    session_->isLevelFailed = true;
    // Raising the flag does nothing by itself; the menu appears when the next frame polls it.
    EXPECT_FALSE(session_->LevelFailMenu->activeSelf());
    Frames(1);
    EXPECT_FALSE(session_->isLevelFailed);
    EXPECT_TRUE(session_->LevelFailMenu->activeSelf());
    EXPECT_EQ(gameManager_->CurrentState, GameState::LevelFailed);
}

TEST_F(GameplayHandlerTest, WinAndDeathInOneFrameShowBothEndingFailed) {
    session_->isLevelComplete = true;
    session_->isLevelFailed = true;
    Frames(1);
    EXPECT_TRUE(session_->LevelCompleteMenu->activeSelf());
    EXPECT_TRUE(session_->LevelFailMenu->activeSelf());
    EXPECT_EQ(gameManager_->CurrentState, GameState::LevelFailed);
    // The previous state shows the order within the frame: the win is handled first and the death
    // second, so the failed state is the one that remains.
    EXPECT_EQ(gameManager_->PreviousState, GameState::LevelComplete);
}

TEST_F(GameplayHandlerTest, EscapePausesAgainWhilePaused) {
    engine::Input::PressKey(engine::Key::Escape);
    Frames(1);
    EXPECT_TRUE(session_->PauseMenu->activeSelf());
    Frames(2);
    engine::Input::PressKey(engine::Key::Escape);
    Frames(1);
    EXPECT_EQ(gameManager_->CurrentState, GameState::LevelPaused);
    // The second Escape enters the paused state once more instead of resuming, so the previous
    // state becomes LevelPaused too.
    EXPECT_EQ(gameManager_->PreviousState, GameState::LevelPaused);
    EXPECT_TRUE(session_->PauseMenu->activeSelf());
}

TEST_F(GameplayHandlerTest, DeathHookSetsTheRunningSessionsFlag) {
    GameplayHandler::InstallDeathHook();
    // Enough damage to kill in one blow. No frame runs before the check, because the session's
    // poll would clear the flag again.
    ThePlayer()->ApplyDamage(1000);
    EXPECT_TRUE(session_->isLevelFailed);
}

TEST_F(GameplayHandlerTest, InvulnerabilityLastsTwentySecondsOnTheCurrentPlayer) {
    session_->RewardedInvulnerableAdActionComplete();
    EXPECT_TRUE(ThePlayer()->invulnerable);
    EXPECT_FALSE(session_->RewardeAdBTNInvulnerable->activeSelf());
    // The level is restarted in the same screen meanwhile: the new player gets the reset.
    Seconds(5);
    // The frame after Destroy lets the old level go before its successor is spawned.
    engine::Destroy(session_->SpawnedLevel.get());
    Frames(1);
    session_->SpawnLevel();
    Frames(1);
    kit::Player* fresh = ThePlayer();
    // Set by hand, so that the running timer has something to clear on a player who did not exist
    // when the reward was claimed. It shows that the timer looks the player up when it ends.
    fresh->invulnerable = true;
    // 5 s and 14.8 s make 19.8 s plus the two frames of the restart, just short of 20; the next
    // 0.2 s goes past it.
    Seconds(14.8);
    EXPECT_TRUE(fresh->invulnerable);
    Seconds(0.2);
    EXPECT_FALSE(fresh->invulnerable);
    EXPECT_TRUE(session_->RewardeAdBTNInvulnerable->activeSelf());
}

TEST_F(GameplayHandlerTest, StopAISwitchesTheGhostsComponentsForTenSeconds) {
    engine::GameObject* ghost = session_->CurrentSpawnedLevel()->GrudgeGirl.get();
    session_->RewardedStopAIAdActionComplete();
    EXPECT_FALSE(ghost->GetComponent<AI>()->enabled());
    EXPECT_FALSE(ghost->GetComponent<kit::NpcAttack>()->enabled());
    EXPECT_TRUE(ghost->activeSelf());  // her object stays; only the two components stop
    // A tenth of a second beyond the ten, so the check does not hang on the exact frame in which
    // the timer ends.
    Seconds(10.1);
    EXPECT_TRUE(ghost->GetComponent<AI>()->enabled());
    EXPECT_TRUE(ghost->GetComponent<kit::NpcAttack>()->enabled());
    EXPECT_TRUE(session_->RewardeAdBTNStopAI->activeSelf());
}

TEST_F(GameplayHandlerTest, LevelEventsMarkEachLevelComingAndGoing) {
    GameConstants::CurrentLevel = 0;
    engine::Destroy(session_->SpawnedLevel.get());
    Frames(1);
    // Changed after the old level has gone, so the destroy event carries index 0 and the new spawn
    // carries 4.
    GameConstants::CurrentLevel = 4;
    session_->SpawnLevel();
    Frames(1);
    const auto events = EventsOf("level");
    // The first of the three events is the spawn from SetUp, when the screen was activated.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Field(events[0], "action"), engine::EventValue("spawn"));
    EXPECT_EQ(Field(events[1], "action"), engine::EventValue("destroy"));
    EXPECT_EQ(Field(events[1], "index"), engine::EventValue(0));
    EXPECT_EQ(Field(events[2], "action"), engine::EventValue("spawn"));
    EXPECT_EQ(Field(events[2], "index"), engine::EventValue(4));
}

TEST_F(GameplayHandlerTest, CounterAndFlagsOutliveTheLevel) {
    // The count is kept on the session, not on the level. 3 is below the six pictures that start
    // mission two, so losing the level must leave it alone.
    session_->Counter = 3;
    engine::Destroy(session_->SpawnedLevel.get());
    session_->SpawnLevel();
    Frames(1);
    EXPECT_EQ(session_->Counter, 3);
}

}  // namespace
}  // namespace game::testing
