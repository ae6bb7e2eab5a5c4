/*
 * Steps a gauge's fill image up to and past its completion mark and counts how often completion is
 * reported. A gauge is armed with FillingAmountStatus, then started with StartFilling, and only
 * steps added after that can complete it. Completion disarms the gauge, empties the image and
 * hides both objects, so a further round needs arming and starting again.
 */
#include "game/menus/SimpleFillAmount_Handler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

class FillGaugeTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        gauge_ = &engine::CreateGameObject("Gauge");
        engine::GameObject& fill = engine::CreateGameObject("FillingImage", &gauge_->transform());
        image_ = &fill.AddComponent<engine::Image>();
        image_->type = engine::Image::Type::Filled;
        handler_ = &gauge_->AddComponent<SimpleFillAmount_Handler>();
        handler_->FillingImage = image_;
        handler_->FillingComplete.Add([this] { ++completions_; });
        Frames(1);
    }
    void Add(int steps) {
        for (int i = 0; i < steps; ++i) handler_->FillAmountAdder();
    }
    engine::GameObject* gauge_ = nullptr;
    engine::Image* image_ = nullptr;
    SimpleFillAmount_Handler* handler_ = nullptr;
    int completions_ = 0;
};

TEST_F(FillGaugeTest, CompletesOnceWithinATenthOfASecondOfPassingTheMark) {
    image_->SetFillAmount(0.5f);
    handler_->FillingAmountStatus(true);
    handler_->StartFilling();
    Seconds(1);
    // Each step adds 0.01, so 40 steps take 0.5 to 0.90, still short of the mark at 0.95.
    Add(40);  // 0.90
    Seconds(0.5);
    EXPECT_EQ(completions_, 0);
    Add(6);  // 0.96
    // Seven frames are just over a tenth of a second, so the gauge must notice the passed mark
    // within that time.
    Frames(7);
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(handler_->disableFillAmount);
    EXPECT_FLOAT_EQ(image_->fillAmount(), 0.0f);
    EXPECT_FALSE(gauge_->activeSelf());
    EXPECT_FALSE(image_->gameObject().activeSelf());

    Add(100);
    Seconds(1);
    EXPECT_EQ(completions_, 1) << "nothing fires until armed and started again";
}

TEST_F(FillGaugeTest, EndsAtOnceWhenUnarmedOrExactlyAtTheMark) {
    struct Case {
        float start;
        bool armed;
    };
    // Starting at exactly 0.95 counts as already there, so the watch ends without a completion.
    for (const Case c : {Case{0.95f, true}, Case{0.2f, false}}) {
        image_->SetFillAmount(c.start);
        handler_->FillingAmountStatus(c.armed);
        handler_->StartFilling();
        Frames(1);
        Add(10);  // well past the mark, but nobody is watching
        Seconds(1);
        EXPECT_EQ(completions_, 0) << "start " << c.start << " armed " << c.armed;
        EXPECT_TRUE(gauge_->activeSelf());
    }
}

}  // namespace
}  // namespace game::testing
