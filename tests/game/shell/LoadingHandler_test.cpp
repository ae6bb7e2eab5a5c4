#include "game/shell/LoadingHandler.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using GameState = GameManager::GameState;

class LoadingHandlerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        gm_ = &engine::CreateGameObject("GameManager").AddComponent<GameManager>();
        // Past the splash, so that a closing screen does not redisplay the main menu.
        gm_->ChangeGameState(GameState::MainMenu);
        gm_->ChangeGameState(GameState::MainMenu);
    }
    engine::GameObject& Show() { return engine::Instantiate(*loadingTemplate_); }
    bool Up() { return !engine::Automation::FindAll("Loading-Screen").empty(); }
    GameManager* gm_ = nullptr;
    engine::TemplateRef loadingTemplate_ = engine::MakeTemplate(
        "Loading-Screen", [](engine::GameObject& root) { root.AddComponent<LoadingHandler>(); });
};

TEST_F(LoadingHandlerTest, StaysUpBetweenTwoAndThreeAndAHalfSecondsHoldingIsLoading) {
    std::set<int64_t> durations;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::Seed(seed);
        const int64_t shownAt = engine::Time::ticks();
        Show();
        EXPECT_TRUE(gm_->isLoading);
        Frames(1);
        while (Up()) {
            ASSERT_TRUE(gm_->isLoading);
            ASSERT_LE(engine::Time::ticks() - shownAt, engine::Time::TicksFor(3.6))
                << "seed " << seed;
            Frames(1);
        }
        EXPECT_FALSE(gm_->isLoading);
        const int64_t shown = engine::Time::ticks() - shownAt;
        EXPECT_GE(shown, engine::Time::TicksFor(2.0)) << "seed " << seed;
        durations.insert(shown);
    }
    EXPECT_GT(durations.size(), 1u) << "the time on screen is drawn at random";
}

TEST_F(LoadingHandlerTest, ClosingDuringGameplaySetsIsInGameplayOtherwiseLeavesIt) {
    Show();
    Seconds(4);
    EXPECT_FALSE(GameConstants::isInGameplay);

    gm_->ChangeGameState(GameState::Gameplay);
    Show();
    Seconds(4);
    EXPECT_TRUE(GameConstants::isInGameplay);

    // Closing in another state does not clear it either.
    gm_->ChangeGameState(GameState::LevelComplete);
    Show();
    Seconds(4);
    EXPECT_TRUE(GameConstants::isInGameplay);
}

TEST_F(LoadingHandlerTest, IsLoadingHoldsWhileAnyOfTwoOverlappingScreensIsUp) {
    // Home from the pause menu shows two; the back-to-menu advertisement waits on the flag.
    engine::GameObject& first = Show();
    Seconds(1);
    engine::GameObject& second = Show();
    first.SetActive(false);  // closes early, as a scene load would
    EXPECT_TRUE(gm_->isLoading);
    Frames(1);
    EXPECT_EQ(engine::Automation::FindAll("Loading-Screen").size(), 1u);
    second.SetActive(false);
    EXPECT_FALSE(gm_->isLoading);
    // Both closing by themselves, in whichever order their random times fall.
    Show();
    Show();
    Frames(1);
    while (Up()) {
        ASSERT_TRUE(gm_->isLoading);
        Frames(1);
    }
    EXPECT_FALSE(gm_->isLoading);
}

TEST_F(LoadingHandlerTest, ClosingRightAfterTheSplashDisplaysTheMainMenu) {
    engine::Resources::Register(loadingTemplate_);
    gm_->PreviousState = GameState::Initialization_VideoSplash;
    Show();
    Seconds(4);  // no menu shell: the step is skipped
    EXPECT_EQ(EventsOf("state").size(), 2u);
    EXPECT_FALSE(Up());

    auto& menu =
        engine::CreateGameObject("MenuHandler").AddComponent<MenuHandler>();  // displays once
    ASSERT_EQ(MenuHandler::menuHandler.get(), &menu);
    ASSERT_EQ(EventsOf("state").size(), 3u);
    gm_->PreviousState = GameState::Initialization_VideoSplash;  // as when the shell boots first
    Seconds(3.6);  // its loading screen closes and asks for the main menu again
    const auto states = EventsOf("state");
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(Field(states.back(), "to"), engine::EventValue("MainMenu"));
    Seconds(4);  // the second display's screen closes with MainMenu before it: no third
    EXPECT_EQ(EventsOf("state").size(), 4u);
}

}  // namespace
}  // namespace game::testing
