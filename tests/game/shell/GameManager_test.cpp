/*
 * Drives a GameManager through state changes, duplicates, scene loads and failed popups, and
 * checks what it records. Each change goes through ChangeGameState, and its effect is read three
 * ways: from the manager's public fields, from the logged "state" events and from the automation
 * queries. The static gameManager reference ties the tests together: the first manager holds it,
 * later copies must give way, and it must outlast the scene that created it.
 */
#include "game/shell/GameManager.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "game/menus/DialougPopupHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using GameState = GameManager::GameState;

class GameManagerTest : public ShellTest {
  protected:
    // The base set-up comes first, then the two registrations supply the queries, such as "state"
    // and "popups", that the tests read through Query.
    void SetUp() override {
        ShellTest::SetUp();
        GameManager::RegisterAutomation();
        DialougPopupHandler::RegisterAutomation();
    }
    GameManager& Make(const char* name = "GameManager") {
        return engine::CreateGameObject(name).AddComponent<GameManager>();
    }
};

TEST_F(GameManagerTest, EveryCallRecordsTheStateBeforeIt) {
    GameManager& gm = Make();
    Frames(1);
    ASSERT_EQ(GameManager::gameManager.get(), &gm);
    EXPECT_EQ(gm.CurrentState, GameState::Initialization_VideoSplash);
    EXPECT_EQ(gm.PreviousState, GameState::Initialization_VideoSplash);

    // One call and the PreviousState expected right after it, which is the state that the call
    // replaced.
    struct Step {
        GameState to;
        GameState previous;
    };
    // The road of a level: splash, menu, play (through LevelSelection), pause twice, a win.
    const std::vector<Step> road = {
        {GameState::MainMenu, GameState::Initialization_VideoSplash},
        {GameState::MainMenu, GameState::MainMenu},
        {GameState::LevelSelection, GameState::MainMenu},
        {GameState::Gameplay, GameState::LevelSelection},
        {GameState::LevelPaused, GameState::Gameplay},
        {GameState::LevelPaused, GameState::LevelPaused},
        {GameState::LevelComplete, GameState::LevelPaused},
        {GameState::LevelFailed, GameState::LevelComplete},
    };
    for (const Step& s : road) {
        gm.ChangeGameState(s.to);
        EXPECT_EQ(gm.CurrentState, s.to);
        EXPECT_EQ(gm.PreviousState, s.previous);
    }

    // Repeated states count as well: eight calls must log eight events. Index 5 is the second
    // pause, so its "from" and "to" are both LevelPaused.
    const auto events = EventsOf("state");
    ASSERT_EQ(events.size(), road.size());
    EXPECT_EQ(Field(events[5], "from"), engine::EventValue("LevelPaused"));
    EXPECT_EQ(Field(events[5], "to"), engine::EventValue("LevelPaused"));
    EXPECT_EQ(Field(events[3], "from"), engine::EventValue("LevelSelection"));
    EXPECT_EQ(Field(events[3], "to"), engine::EventValue("Gameplay"));
    EXPECT_EQ(Query("state"), engine::EventValue("LevelFailed"));
    EXPECT_EQ(Query("previous-state"), engine::EventValue("LevelComplete"));
}

TEST_F(GameManagerTest, ShowNoAdsStillRecordsStates) {
    GameManager& gm = Make();
    gm.ShowNoAds = true;
    for (GameState s : {GameState::LevelPaused, GameState::LevelComplete, GameState::LevelFailed}) {
        gm.ChangeGameState(s);
        EXPECT_EQ(gm.CurrentState, s);
    }
    // PreviousState must be the second of the three states, which shows that the switch did not
    // stop the recording between calls.
    EXPECT_EQ(gm.PreviousState, GameState::LevelComplete);
    EXPECT_EQ(EventsOf("state").size(), 3u);
}

// The rows stand in enumeration order, because the loop compares each row's index with the
// enumerator's value. A state inserted in the middle shifts those after it and needs its row at
// the same place here.
TEST_F(GameManagerTest, StateNamesMatchTheEnumeration) {
    const std::vector<std::pair<GameState, const char*>> names = {
        {GameState::Initialization_VideoSplash, "Initialization_VideoSplash"},
        {GameState::Loading, "Loading"},
        {GameState::MainMenu, "MainMenu"},
        {GameState::GameSettings, "GameSettings"},
        {GameState::LevelSelection, "LevelSelection"},
        {GameState::CharacterSelection, "CharacterSelection"},
        {GameState::Shop, "Shop"},
        {GameState::Gameplay, "Gameplay"},
        {GameState::LevelPaused, "LevelPaused"},
        {GameState::LevelComplete, "LevelComplete"},
        {GameState::LevelFailed, "LevelFailed"},
    };
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(static_cast<int>(names[i].first), static_cast<int>(i));
        EXPECT_STREQ(GameManager::StateName(names[i].first), names[i].second);
    }
}

TEST_F(GameManagerTest, ALaterDuplicateDestroysItselfAndLeavesTheFirstUntouched) {
    GameManager& first = Make();
    Frames(1);
    first.ChangeGameState(GameState::Gameplay);

    Make("SecondManager");
    // The second manager must not take over the reference even before a frame has run; its object
    // is only expected to be gone after the next frame.
    EXPECT_EQ(GameManager::gameManager.get(), &first);
    Frames(1);
    EXPECT_TRUE(engine::Automation::FindAll("SecondManager").empty());
    ASSERT_EQ(GameManager::gameManager.get(), &first);
    EXPECT_EQ(first.CurrentState, GameState::Gameplay);
    // PreviousState is still the splash, so the duplicate caused no further state change on the
    // first manager.
    EXPECT_EQ(first.PreviousState, GameState::Initialization_VideoSplash);
}

// Scene 0 builds a manager each time it loads, while scene 1 builds none. Loading 1 therefore
// tests survival, and loading 0 again tests that the extra copy is dropped.
TEST_F(GameManagerTest, SurvivesSceneLoadsAndTheSceneCopyGoesAway) {
    engine::SceneManager::Register(
        0, "Splash", [] { engine::CreateGameObject("GameManager").AddComponent<GameManager>(); });
    engine::SceneManager::Register(1, "Main", [] { engine::CreateGameObject("MainThing"); });
    engine_->Boot(0);
    GameManager* gm = GameManager::gameManager.get();
    ASSERT_NE(gm, nullptr);
    gm->ChangeGameState(GameState::MainMenu);

    engine::SceneManager::LoadScene(1);
    Frames(1);
    EXPECT_EQ(GameManager::gameManager.get(), gm);
    EXPECT_EQ(engine::Automation::FindAll("GameManager").size(), 1u);

    engine::SceneManager::LoadScene(0);  // carries another copy
    // One frame more than above, so that the scene's copy has time both to appear and to be
    // removed.
    Frames(2);
    EXPECT_EQ(GameManager::gameManager.get(), gm);
    EXPECT_EQ(engine::Automation::FindAll("GameManager").size(), 1u);
    // A fresh manager would be back at Initialization_VideoSplash, so MainMenu shows that the old
    // one kept its state.
    EXPECT_EQ(gm->CurrentState, GameState::MainMenu);
}

TEST_F(GameManagerTest, CreateDialougWithoutAUsableTemplateShowsNothingAndWarns) {
    GameManager& gm = Make();
    Frames(1);
    gm.CreateDialoug("Game Objective", "Find the pictures");  // no template registered
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("Dialoug Popup"), std::string::npos);

    // This template can be instantiated, but its builder adds no components, so the copy has no
    // popup script to fill in.
    engine::Resources::Register(engine::MakeTemplate("Dialoug Popup", [](engine::GameObject&) {}));
    gm.CreateDialoug("Game Objective", "Find the pictures");
    // The count is cumulative: one warning for the missing template and one more for the empty
    // one.
    EXPECT_EQ(Warnings().size(), 2u);
    Frames(1);
    EXPECT_TRUE(engine::Automation::FindAll("Dialoug Popup").empty());  // the empty copy is removed
    EXPECT_TRUE(EventsOf("popup").empty());
    // With no popup up, the query answers with an empty list.
    EXPECT_EQ(Query("popups"), engine::EventValue(engine::EventValue::List{}));
}

}  // namespace
}  // namespace game::testing
