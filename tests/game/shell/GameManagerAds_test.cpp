#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/shell/GameManager.h"
#include "services/AdScreen.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace game::testing {
namespace {

using GameState = GameManager::GameState;

// The interstitials that state changes ask for, with every network filling at once.
class GameManagerAdsTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        AllReady();
        MakeManager();
        gm_ = &engine::CreateGameObject("GameManager").AddComponent<GameManager>();
        Seconds(2);  // the networks start and load
    }
    // Interstitials shown by the state changes, each closed again.
    int ShownFor(std::initializer_list<GameState> states) {
        const int before = AdEvents("", "interstitial", "show");
        for (GameState s : states) {
            gm_->ChangeGameState(s);
            // The card closes by itself; the network then loads the next one.
            for (int i = 0; i < 60 * 60 && services::AdScreen::showing(); ++i) Frames(1);
            Seconds(1);
        }
        return AdEvents("", "interstitial", "show") - before;
    }
    GameManager* gm_ = nullptr;
};

TEST_F(GameManagerAdsTest, PauseAndTheEndOfALevelAskForAnInterstitialAndNothingElseDoes) {
    EXPECT_EQ(ShownFor({GameState::MainMenu, GameState::GameSettings, GameState::LevelSelection,
                        GameState::Shop, GameState::CharacterSelection, GameState::Gameplay,
                        GameState::Loading}),
              0);
    EXPECT_EQ(ShownFor({GameState::LevelPaused}), 1);
    EXPECT_EQ(ShownFor({GameState::LevelPaused}), 1) << "pausing again asks again";
    EXPECT_EQ(gm_->PreviousState, GameState::LevelPaused);
    EXPECT_EQ(ShownFor({GameState::LevelComplete}), 1);
    EXPECT_EQ(ShownFor({GameState::LevelFailed}), 1);
}

TEST_F(GameManagerAdsTest, ShowNoAdsAsksForNoneAndStillRecordsTheStates) {
    gm_->ShowNoAds = true;
    EXPECT_EQ(ShownFor({GameState::LevelPaused, GameState::LevelComplete, GameState::LevelFailed}),
              0);
    EXPECT_EQ(gm_->CurrentState, GameState::LevelFailed);
    EXPECT_EQ(gm_->PreviousState, GameState::LevelComplete);
}

}  // namespace
}  // namespace game::testing
