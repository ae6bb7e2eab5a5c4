// The panel: texts, stars and the rate button, and the closing animation that removes it.

#include "game/rating/RateBoxUI.h"

#include <gtest/gtest.h>

#include "content/templates/RateBoxTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/rating/Prefs.h"
#include "game/rating/RateBox.h"
#include "support/EngineFixture.h"

namespace game::testing {
namespace {

class RateBoxUITest : public support::EngineFixture {
  protected:
    RateBoxUI& Panel(RateBoxes style = RateBoxes::RateBoxUI01) {
        engine::GameObject& o = engine::Instantiate(*content::RateBoxUITemplate(style));
        RateBoxUI* ui = o.GetComponent<RateBoxUI>();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    // Looks at the button's own switch, not its parents'; an unset reference counts as inactive.
    static bool Active(const engine::Ref<engine::Button>& b) {
        return b && b->gameObject().activeSelf();
    }
};

TEST_F(RateBoxUITest, EveryStyleHasTheNamedPartsWiredUp) {
    for (auto style : {RateBoxes::RateBoxUI01, RateBoxes::RateBoxUI02, RateBoxes::RateBoxUI03}) {
        SCOPED_TRACE(TemplateNameOf(style));
        RateBoxUI& ui = Panel(style);
        EXPECT_EQ(ui.gameObject().name(), TemplateNameOf(style));
        for (int i = 0; i < 5; ++i) {
            // ASSERT rather than EXPECT, because the next line dereferences the image.
            ASSERT_TRUE(ui.StarImages[static_cast<size_t>(i)]);
            const engine::GameObject& star = ui.StarImages[static_cast<size_t>(i)]->gameObject();
            EXPECT_EQ(star.name(), "Star" + std::to_string(i + 1));
            EXPECT_NE(star.GetComponent<engine::Button>(), nullptr);
        }
        ASSERT_TRUE(ui.RateButton && ui.LaterButton && ui.OptOutButton && ui.Animator);
        EXPECT_EQ(ui.RateButton->gameObject().name(), "RateButton");
        EXPECT_EQ(ui.LaterButton->gameObject().name(), "LaterButton");
        EXPECT_EQ(ui.OptOutButton->gameObject().name(), "OptOutButton");
        ASSERT_TRUE(ui.TitleText && ui.MessageText && ui.RateText && ui.LaterText && ui.OptOutText);
        // Each panel is removed before the next style is made, so the styles do not pile up in the
        // world.
        engine::Destroy(ui.gameObject());
        RunFrames(1);
    }
}

TEST_F(RateBoxUITest, InEveryLookEachStarAndButtonCanBeTappedWhereItIsDrawn) {
    content::RegisterRateBoxTemplates();
    RateBox& box = engine::CreateGameObject("RateBox").AddComponent<RateBox>();
    // An empty label hides its button, and a hidden button could not be tapped, so both labels get
    // a text.
    box.postponeButton = "Later";
    box.optOutButton = "Never";
    for (auto style : {RateBoxes::RateBoxUI01, RateBoxes::RateBoxUI02, RateBoxes::RateBoxUI03}) {
        SCOPED_TRACE(TemplateNameOf(style));
        // The style is read when the panel is shown, so changing it on the live prompt is enough
        // to go through all three looks.
        RateBox::instance->rateBoxStyles = style;
        RateBox::Show();
        RunFrames(1);
        engine::GameObject* panel = world().Find(TemplateNameOf(style));
        ASSERT_NE(panel, nullptr);
        RateBoxUI& ui = *panel->GetComponent<RateBoxUI>();
        // Three buttons and five stars make eight controls to probe in each look.
        std::vector<engine::Selectable*> controls{ui.RateButton.get(), ui.LaterButton.get(),
                                                  ui.OptOutButton.get()};
        for (const auto& star : ui.StarImages)
            controls.push_back(star->gameObject().GetComponent<engine::Button>());
        for (engine::Selectable* c : controls) {
            const engine::ScreenRect r = engine::UILayout::ScreenRectOf(c->gameObject());
            // An empty rectangle has no meaningful centre, so the tap below would prove nothing.
            ASSERT_FALSE(r.empty()) << c->gameObject().name();
            // The hit must be the control itself: anything else catching taps above its centre
            // would be returned instead.
            EXPECT_EQ(engine::EventSystem::Raycast(r.center()).selectable.get(), c)
                << c->gameObject().name();
        }
        // The panel sits under a canvas of its own; destroying that parent removes both, so no
        // leftover canvas can catch the next look's taps.
        engine::Destroy(panel->transform().parent()->gameObject());
        RunFrames(1);
    }
}

TEST_F(RateBoxUITest, TextsAreSetTheRateButtonWaitsAndAnEmptyLabelHidesItsButton) {
    RateBoxUI& ui = Panel();
    // The opt-out label comes before the later label, and the rate label is last.
    ui.SetUIText("T", "M", "Never", "Later", "Rate");
    EXPECT_EQ(ui.TitleText->text(), "T");
    EXPECT_EQ(ui.MessageText->text(), "M");
    EXPECT_EQ(ui.OptOutText->text(), "Never");
    EXPECT_EQ(ui.LaterText->text(), "Later");
    EXPECT_EQ(ui.RateText->text(), "Rate");
    // No star has been chosen yet, so there is no rating to send.
    EXPECT_FALSE(ui.RateButton->interactable());
    EXPECT_TRUE(Active(ui.LaterButton));
    EXPECT_TRUE(Active(ui.OptOutButton));

    RateBoxUI& bare = Panel();
    bare.SetUIText("T", "M", "", "", "Rate");
    EXPECT_FALSE(Active(bare.LaterButton));
    EXPECT_FALSE(Active(bare.OptOutButton));
    EXPECT_TRUE(Active(bare.RateButton));
}

TEST_F(RateBoxUITest, AStarFillsItselfAndThoseBeforeIt) {
    RateBoxUI& ui = Panel();
    ui.SetUIText("T", "M", "N", "L", "R");
    // The ratings go up and then down, so stars must empty as well as fill: after 5, choosing 1
    // leaves only the first filled. Rating 0 empties them all and disables the rate button again.
    for (int chosen : {3, 5, 1, 0}) {
        ui.Stars(chosen);
        EXPECT_EQ(ui.rating, chosen);
        EXPECT_EQ(ui.RateButton->interactable(), chosen >= 1);
        for (int i = 0; i < 5; ++i) {
            const engine::Color c = ui.StarImages[static_cast<size_t>(i)]->color;
            const engine::Color want = i < chosen ? ui.FilledColor : ui.EmptyColor;
            EXPECT_EQ(c.r, want.r) << "rating " << chosen << " star " << i + 1;
            EXPECT_EQ(c.g, want.g) << "rating " << chosen << " star " << i + 1;
        }
    }
    // A star's own click goes through the same path.
    ui.StarImages[1]->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    // Index 1 is the second star, so its click gives a rating of 2.
    EXPECT_EQ(ui.rating, 2);
}

TEST_F(RateBoxUITest, AnAnswerPlaysTheClosingAnimationWhichRemovesThePanelOnce) {
    content::RegisterRateBoxTemplates();
    engine::GameObject& prompt = engine::CreateGameObject("RateBox");
    // The static rating operations do nothing without a live prompt, so one must exist before the
    // button is pressed or no rating would be stored.
    prompt.AddComponent<RateBox>();
    RunFrames(1);
    RateBoxUI& ui = Panel();
    ui.SetUIText("T", "M", "N", "L", "R");
    // Choosing a star enables the rate button. Four also reaches the prompt's default threshold
    // for publishing; a rating below the threshold opens a mail link and does not set RATED.
    ui.Stars(4);
    ui.RateButton->onClick.Invoke();
    ui.RateButton->onClick.Invoke();  // a second press while it closes
    // The answer is stored within the click, before another frame runs.
    EXPECT_EQ(engine().prefs().GetInt(Prefs::RATED), 1);
    RunFrames(1);
    EXPECT_EQ(ui.Animator->currentState(), "Close");
    int urls = 0;
    for (const auto& e : events())
        if (e.find("\"ev\":\"url\"") != std::string::npos) ++urls;
    // Two presses, yet one opened link: the second press must not send the rating again.
    EXPECT_EQ(urls, 1);
    // The closing animation lasts 0.25 seconds, so the panel is still there after 0.1 and must be
    // gone once 0.3 more have passed.
    RunSeconds(0.1);
    EXPECT_NE(world().Find("RateBoxUI01"), nullptr);
    RunSeconds(0.3);
    EXPECT_EQ(world().Find("RateBoxUI01"), nullptr);
}

}  // namespace
}  // namespace game::testing
