/*
 * Loads a small loader scene with different values in GameConstants::LoaderScene and checks where
 * each one leads. Request 0 sets Restart and goes on to the main scene, request 1 goes there
 * behind a loading screen, and another value leaves the loader scene active. A probe on the
 * loading screen's template counts the copies, since a screen may be gone again before a test can
 * look for it.
 */
#include "game/shell/LoaderScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "game/shell/GameManager.h"
#include "game/shell/LoadingHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

// Counts the loading screens that were put up.
struct ShownProbe : engine::Script {
    // Static, so the count outlives the probe's object and also the test; SetUp has to zero it.
    static inline int shown = 0;
    void Awake() override { ++shown; }
};

class LoaderSceneTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ShownProbe::shown = 0;
        engine::Resources::Register(
            engine::MakeTemplate("Loading-Screen", [](engine::GameObject& root) {
                root.AddComponent<LoadingHandler>();
                root.AddComponent<ShownProbe>();
            }));
        engine::SceneManager::Register(0, "Splash", [] {
            engine::CreateGameObject("GameManager").AddComponent<GameManager>();
        });
        engine::SceneManager::Register(1, "Main", [] { engine::CreateGameObject("MainThing"); });
        engine::SceneManager::Register(2, "Loader", [] {
            engine::CreateGameObject("LoaderScene").AddComponent<LoaderScene>();
        });
        engine_->Boot(0);
    }
    // The request is stored before the load, so that it is in place when the loader scene runs. A
    // failed ASSERT here only leaves this helper, and the calling test carries on.
    void RunLoader(int request) {
        GameConstants::LoaderScene = request;
        engine::SceneManager::LoadScene(2);
        Frames(1);  // the loader scene is built
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 2);
        Frames(1);  // its one frame
    }
};

TEST_F(LoaderSceneTest, RestartRequestBecomesARestartOfTheMainScene) {
    RunLoader(0);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    EXPECT_EQ(GameConstants::Restart, 1);
    EXPECT_EQ(ShownProbe::shown, 0);
}

TEST_F(LoaderSceneTest, HomeRequestShowsALoadingScreenThatTheSceneLoadRemoves) {
    RunLoader(1);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    EXPECT_EQ(GameConstants::Restart, 0);
    // One screen was put up although none can be found now: the scene load took it away and
    // isLoading was released with it.
    EXPECT_EQ(ShownProbe::shown, 1);
    EXPECT_TRUE(engine::Automation::FindAll("Loading-Screen").empty());
    EXPECT_FALSE(GameManager::gameManager->isLoading);
}

TEST_F(LoaderSceneTest, AnyOtherRequestDoesNothing) {
    RunLoader(5);
    // Ten extra frames rule out a scene change that merely comes late.
    Frames(10);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 2);
    EXPECT_EQ(GameConstants::Restart, 0);
    EXPECT_EQ(ShownProbe::shown, 0);
}

}  // namespace
}  // namespace game::testing
