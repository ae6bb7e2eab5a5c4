#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/SceneManager.h"
#include "game/shell/GameManager.h"
#include "services/AdScreen.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace game::testing {
namespace {

// The whole game with every ad network filling at once: the back-to-menu interstitial that
// the main menu asks for after a return from gameplay.
class BackToMenuAdTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        AllReady();
        GameConstants::SavePrefsData("consetGDPR", 1);  // the consent notice was answered
        engine::Platform::Configure("com.example.nobrand", "1.0");
        content::RegisterAutomation();
        content::RegisterContent();
        BootToMainScene(60);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    }
    void Click(const std::string& path) {
        const auto* click = engine::Automation::FindCommand("click");
        ASSERT_NE(click, nullptr);
        const engine::CommandResult r = (*click)({path});
        ASSERT_TRUE(r.ok) << r.error;
    }
    int Shown() const { return AdEvents("", "interstitial", "show"); }
    void WaitOutLoading() {
        for (int i = 0; i < 60 * 4 && GameManager::gameManager->isLoading; ++i) Frames(1);
    }
};

TEST_F(BackToMenuAdTest, OneRequestAfterTheLoadingScreenOfAReturnAndNoneAtLaunch) {
    WaitOutLoading();
    Seconds(5);
    const int atLaunch = Shown();
    EXPECT_EQ(atLaunch, 0) << "the first display of the main menu asks for nothing";

    Click("Main Menu/PlayBtn");
    WaitOutLoading();
    ASSERT_TRUE(GameConstants::isInGameplay);
    // The level's opening timeline ends with its objective popup; then play (and pausing) starts.
    for (int i = 0;
         i < 60 * 20 && Query("popups") == engine::EventValue(engine::EventValue::List{}); ++i)
        Frames(1);
    Seconds(0.4);
    Click("Dialoug Popup/OkBtn");
    Seconds(0.4);
    Click("PauseBtn");
    Seconds(1);
    for (int i = 0; i < 60 * 60 && services::AdScreen::showing(); ++i) Frames(1);
    const int beforeHome = Shown();  // the pause asked for its own interstitial
    Seconds(1);
    Click("PauseMenu/HomeBtn");
    Seconds(1);  // the pause panel scales out and the shell displays the main menu
    ASSERT_EQ(GameManager::gameManager->CurrentState, GameManager::GameState::MainMenu);
    ASSERT_TRUE(GameManager::gameManager->isLoading);
    EXPECT_EQ(Shown(), beforeHome) << "nothing while the loading screen is up";
    WaitOutLoading();
    Frames(2);
    EXPECT_EQ(Shown(), beforeHome + 1);
    EXPECT_FALSE(GameConstants::isInGameplay);
    Seconds(10);
    EXPECT_EQ(Shown(), beforeHome + 1) << "one request per return";
}

}  // namespace
}  // namespace game::testing
