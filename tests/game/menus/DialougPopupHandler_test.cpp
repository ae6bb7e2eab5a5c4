/*
 * Follows a message popup from its creation by the game manager, through its scale-in, to its
 * removal after OK. No scene is booted: a lone GameManager and the registered content are enough.
 * Progress is read from the scale of the popup's panel, while the "popup" event and the "popups"
 * query show what automation sees. Times are taken from the popup's own ScaleSpeed where the curve
 * matters.
 */
#include "game/menus/DialougPopupHandler.h"

#include <cmath>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "game/shell/GameManager.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

// The popup as the game creates it: through the game-state manager, from the content's
// "Dialoug Popup" template.
class DialougPopupTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        content::RegisterAutomation();
        content::RegisterContent();
        gm_ = &engine::CreateGameObject("GameManager").AddComponent<GameManager>();
        Frames(1);
    }
    // Takes the last match as the popup just created, or returns null when there is none, so
    // callers assert before use. The pointer must not be used once the popup has removed itself.
    DialougPopupHandler* Open(const std::string& heading, const std::string& message) {
        gm_->CreateDialoug(heading, message);
        auto popups = engine::Automation::FindAll("Dialoug Popup");
        return popups.empty() ? nullptr : popups.back()->GetComponent<DialougPopupHandler>();
    }
    static float Scale(DialougPopupHandler& p) { return p.DialougRef->transform().localScale().x; }
    GameManager* gm_ = nullptr;
};

TEST_F(DialougPopupTest, GrowsInOverScaleSpeedShrinksOutOnOkAndRemovesItself) {
    DialougPopupHandler* popup =
        Open("Not Enough Coins", "You do not have enough coins to buy this product.");
    ASSERT_NE(popup, nullptr);
    const float speed = popup->ScaleSpeed;
    EXPECT_NEAR(speed, 0.3f, 1e-6);
    // No frame has run since creation, so the popup must already start at zero rather than flash
    // at full size.
    EXPECT_EQ(Scale(*popup), 0.0f);
    const auto shown = EventsOf("popup");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Field(shown[0], "heading"), engine::EventValue("Not Enough Coins"));
    EXPECT_EQ(Field(shown[0], "message"),
              engine::EventValue("You do not have enough coins to buy this product."));

    Seconds(speed / 2);  // ease-out quartic: 1 - (1 - 0.5)^4 of the way
    EXPECT_NEAR(Scale(*popup), 1 - std::pow(0.5f, 4.0f), 0.02);
    Seconds(speed / 2);
    EXPECT_FLOAT_EQ(Scale(*popup), 1.0f);
    EXPECT_EQ(Query("popups"), engine::EventValue(engine::EventValue::List{"Not Enough Coins"}));

    popup->OkAction();
    Seconds(speed / 2);
    // The same curve run backwards: halfway out, 1 - 0.9375 = 0.0625 of the size is left.
    EXPECT_NEAR(Scale(*popup), std::pow(0.5f, 4.0f), 0.02);
    popup->OkAction();  // a second press during the scale-out does not delay the removal
    Seconds(speed / 2);
    // One extra frame lets the removal due at the end of the scale-out take effect before the
    // search.
    Frames(1);
    EXPECT_TRUE(engine::Automation::FindAll("Dialoug Popup").empty());
    EXPECT_EQ(Query("popups"), engine::EventValue(engine::EventValue::List{}));
}

TEST_F(DialougPopupTest, SeveralPopupsAreIndependent) {
    DialougPopupHandler* first = Open("Game Objective", "Find the six pictures");
    DialougPopupHandler* second = Open("Level Objective", "Free the kid");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(Query("popups"),
              engine::EventValue(engine::EventValue::List{"Game Objective", "Level Objective"}));
    // Half a second outlasts the 0.3 s scale, so both popups are at full size before the first is
    // closed, and the next wait covers its whole exit.
    Seconds(0.5);
    first->OkAction();
    Seconds(0.5);
    EXPECT_EQ(Query("popups"), engine::EventValue(engine::EventValue::List{"Level Objective"}));
    EXPECT_FLOAT_EQ(Scale(*second), 1.0f);
}

}  // namespace
}  // namespace game::testing
