/*
 * Steps a level's controller through simulated time: the cut-scene timeline, the wait for the
 * loading screen, the start of mission two at six pictures, and a restart in the middle of it.
 * Start builds a session whose level carries named objects, and activating the screen spawns that
 * level. Tests then steer it through the loading flag, the static isInGameplay and the session's
 * Counter, and judge it by which named objects are active, hidden or destroyed. The time checks
 * come in pairs, one just before a deadline and one just after.
 */
#include "game/gameplay/LevelManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

// A session whose level carries the objects the timeline and the mission-two start switch.
class LevelManagerTest : public ShellTest {
  protected:
    // Makes just the shell objects. Tests call Start themselves, since they differ in whether the
    // level has cut-scenes, and one of them needs a new session per case.
    void SetUp() override {
        ShellTest::SetUp();
        gameManager_ = &engine::CreateGameObject("GameManager").AddComponent<GameManager>();
        engine::CreateGameObject("MenuHandler").AddComponent<MenuHandler>();
    }

    void Start(bool cutScenes) {
        // The flag is captured by value because the template stays in the session's level list
        // after Start has returned, and SpawnLevel uses it again.
        auto level = engine::MakeTemplate("Level", [cutScenes](engine::GameObject& root) {
            auto& lm = root.AddComponent<LevelManager>();
            lm.ContainsCutScene = cutScenes;
            lm.PrimaryObjectives = "Hang the pictures";
            float* delays[9] = {&lm.CutScene0Delay, &lm.CutScene1Delay, &lm.CutScene2Delay,
                                &lm.CutScene3Delay, &lm.CutScene4Delay, &lm.CutScene5Delay,
                                &lm.CutScene6Delay, &lm.CutScene7Delay, &lm.CutScene8Delay};
            // One second per segment puts the end of the nine-part timeline at 9 s, which the
            // cut-scene test counts on.
            for (float* d : delays) *d = 1;
            int segment = 0;
            // The comma joins Add and the increment into one loop body. The closure copies the
            // number before it goes up, so the first event logs segment 0 and the ninth logs
            // segment 8.
            for (engine::ActionList* e : lm.CutSceneEndEvents())
                e->Add([segment] {
                    engine::Log::Info("segment " + std::to_string(segment) + " ended");
                }),
                    ++segment;
            // Makes a named child of the level's root, so it goes when the level goes. Objects
            // that the controller is expected to switch start in the opposite state, which makes
            // the change visible.
            auto make = [&](const char* name, bool active) -> engine::GameObject& {
                engine::GameObject& o = engine::CreateGameObject(name, &root.transform());
                o.SetActive(active);
                return o;
            };
            lm.GrudgeGirl = &make("GrudgeGirl", false);
            lm.RoomKey = &make("RoomKey", false);
            lm.Mission2StartCutScene = &make("Mission2StartCutScene", false);
            lm.GameMissions = {&make("GameMissions0", true)};
            lm.MissionsObjective = {&make("MissionsObjective0", true),
                                    &make("MissionsObjective1", false),
                                    &make("MissionsObjective2", false)};
            lm.TaskCompleteOBJ = {&make("TaskCompleteOBJ0", true)};
            lm.Lights = {&make("Lights0", false), &make("Lights1", false)};
            lm.DirectionalLight = &make("DirectionalLight", true);
            lm.PictureCutScene = &make("PictureCutScene", false);
            lm.CutSceneDoors = {&make("CutSceneDoors0", true)};
            lm.LSDoors = {&make("LSDoors0", false)};
            lm.PlayerSpawnPoint = &make("PlayerSpawnPoint", true);
            // Away from the origin, so a player found here must have been moved by the start of
            // play.
            lm.PlayerSpawnPoint->transform().SetPosition({4, 0, 7});
            auto& sm = make("StartManager", true).AddComponent<StartManager>();
            sm.Player = &make("Player", true).AddComponent<kit::Player>();
        });
        engine::GameObject& screen = engine::CreateGameObject("GameplayCanvas");
        screen.SetActive(false);
        session_ = &screen.AddComponent<GameplayHandler>();
        session_->Levels.assign(10, level);
        engine::GameObject& fade = engine::CreateGameObject("FadeImage", &screen.transform());
        session_->FadeImage = &fade.AddComponent<engine::Image>();
        fade.SetActive(false);
        // Comes last: activation spawns the level from the fields set above, and the next line
        // reads that level straight away.
        screen.SetActive(true);
        level_ = session_->CurrentSpawnedLevel();
    }

    // The search includes inactive objects, so a null result means the object is gone, not merely
    // hidden.
    engine::GameObject* Find(const std::string& name) {
        return engine::World::Current().Find(name, true);
    }
    // False both for a hidden object and for a destroyed one; a test that must tell them apart
    // compares Find with nullptr.
    bool Active(const std::string& name) { return Find(name) && Find(name)->activeSelf(); }
    // Play counts as started once the level's own lights are on and the directional light is off.
    // With no level present this is false.
    bool Started() { return Active("Lights0") && !Active("DirectionalLight"); }

    GameManager* gameManager_ = nullptr;
    GameplayHandler* session_ = nullptr;
    LevelManager* level_ = nullptr;
};

TEST_F(LevelManagerTest, CutScenesRunAllNineSegmentsThenPlayStarts) {
    Start(true);
    gameManager_->isLoading = true;  // the timeline does not wait for the loading screen
    Frames(1);
    // Nine segments of 1 s end at 9 s, so 8.9 s is still too early and the further 0.2 s is
    // enough.
    Seconds(8.9);
    EXPECT_FALSE(Started());
    Seconds(0.2);
    EXPECT_TRUE(Started());
    int ended = 0;
    // Counts the lines logged by the end events; rfind at position 0 matches the prefix alone.
    for (const auto& e : EventsOf("log"))
        if (Field(e, "msg").asString().rfind("segment ", 0) == 0) ++ended;
    EXPECT_EQ(ended, 9);
    EXPECT_FALSE(Find("FadeImage")->activeSelf());
    EXPECT_EQ(Find("CutSceneDoors0"), nullptr);  // destroyed at the start of play
    EXPECT_TRUE(Active("LSDoors0"));
    EXPECT_TRUE(Active("PictureCutScene"));
    EXPECT_EQ(StartManager::SM->Player->transform().position(), engine::Vec3(4, 0, 7));
    ASSERT_EQ(EventsOf("popup").size(), 0u);  // no popup template registered: skipped, warned
}

TEST_F(LevelManagerTest, RestartedLevelWaitsForTheLoadingScreenToGo) {
    Start(false);
    gameManager_->isLoading = true;
    Seconds(5);
    EXPECT_FALSE(Started());
    // Both flags change before the next frame: gameplay is on and loading is over. Two frames are
    // then enough for play to start.
    GameConstants::isInGameplay = true;
    gameManager_->isLoading = false;
    Frames(2);
    EXPECT_TRUE(Started());
}

TEST_F(LevelManagerTest, SixthPictureStartsMissionTwoOnceAndReleasesTheGhostFiveSecondsLater) {
    Start(false);
    GameConstants::isInGameplay = true;
    Frames(2);
    session_->Counter = 6;
    Frames(1);
    EXPECT_TRUE(Active("RoomKey"));
    EXPECT_TRUE(Active("Mission2StartCutScene"));
    EXPECT_FALSE(Active("MissionsObjective0"));
    EXPECT_EQ(Find("GameMissions0"), nullptr);
    // While the count stays at 6 the start does not run again.
    Find("RoomKey")->SetActive(false);
    Seconds(1);
    EXPECT_FALSE(Active("RoomKey"));
    // 1 s and 3.9 s make 4.9 s, just before the release at 5 s; the next 0.2 s passes it.
    Seconds(3.9);
    EXPECT_FALSE(Active("GrudgeGirl"));
    EXPECT_EQ(session_->Counter, 6);  // the count stays at 6 all through the cut-scene
    Seconds(0.2);
    EXPECT_TRUE(Active("GrudgeGirl"));
    EXPECT_TRUE(Active("MissionsObjective1"));
    EXPECT_FALSE(Active("Mission2StartCutScene"));
    EXPECT_EQ(session_->Counter, 0);
    // Brings the time to about 5.4 s, beyond the removal due at 5.2 s.
    Seconds(0.3);
    EXPECT_EQ(Find("TaskCompleteOBJ0"), nullptr);  // removed 0.2 s after the release
}

TEST_F(LevelManagerTest, ALevelGoneDuringItsMissionTwoCutSceneTakesTheCountWithIt) {
    // Pictures hung before a restart still count; six whose mission two has begun do not.
    struct Case {
        int count;
        int expected;
    } cases[] = {{3, 3}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        Start(false);
        GameConstants::isInGameplay = true;
        Frames(2);
        session_->Counter = c.count;
        // Long enough for a count of 6 to start mission two, but well short of the ghost's release
        // at 5 s, so the level goes in mid cut-scene.
        Seconds(1);
        // As the pause menu's restart does it: the old level goes at the end of the frame in
        // which the new one is made, before the new one's first physics step.
        engine::Destroy(session_->SpawnedLevel.get());
        Frames(1);
        session_->SpawnLevel();
        EXPECT_EQ(session_->Counter, c.expected);
        // Longer than the 5 s delay, so a release left over from the old level would show up here
        // as an active ghost.
        Seconds(6);
        EXPECT_FALSE(Active("RoomKey")) << "the new level starts at mission one";
        EXPECT_FALSE(Active("GrudgeGirl"));
        // The level and the session's screen both go before the next case, whose lookups by name
        // would otherwise find these objects too.
        engine::Destroy(session_->SpawnedLevel.get());
        engine::Destroy(session_->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game::testing
