/*
 * Exercises the ease curves on their own, then runs scale and rotation tweens on a headless engine
 * and reads the transforms back. A tween starts through a static Tween call that takes its
 * settings as a TweenArgs or as a TweenHash of named values, and the tests then run a set number
 * of frames to bring it to a known point. The fixture gathers logged warnings as it goes, so a
 * tween that ends quietly can be told from a call that was refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

// A headless engine whose frames the test runs, collecting the warnings the log writes.
class TweenTest : public ::testing::Test {
  protected:
    TweenTest() : engine_(EngineConfig{}) {
        Log::SetEchoToStderr(false);
        // The observer is set once engine_ is built, so warnings from the engine's own
        // construction are not collected. The lambda captures nothing and gets the fixture back
        // through the self pointer.
        EventStream::SetObserver(
            [](const std::string& line, void* self) {
                // Lines are picked by this exact piece of JSON text, so a change in how the stream
                // writes its level field would leave warnings empty and the checks for no warnings
                // would pass unnoticed.
                if (line.find("\"level\":\"warning\"") != std::string::npos)
                    static_cast<TweenTest*>(self)->warnings.push_back(line);
            },
            this);
    }
    // Unhooked before the members go: warnings is declared after engine_ and so is destroyed
    // first, and a warning logged while the engine shuts down would otherwise be pushed into a
    // dead vector.
    ~TweenTest() override { EventStream::SetObserver(nullptr, nullptr); }

    // At normal speed a frame is 1/60 s of game time, so a duration in seconds times 60 gives the
    // frames it needs: 0.25 s is 15 frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame();
    }
    GameObject& Make(const char* name) { return CreateGameObject(name); }

    Engine engine_;
    std::vector<std::string> warnings;
};

TEST(EaseCurves, ValuesAtNormalisedTime) {
    struct Case {
        EaseType ease;
        float t;
        float expected;
    };
    // Worked from the formulas: the quartic at 0.5 is 1 - 0.5^4 = 0.9375 and the quintic 1 - 0.5^5
    // = 0.96875. The in-out cubic gives 4 * 0.25^3 = 0.0625 at a quarter, and its mirror image 1 -
    // 0.0625 = 0.9375 at three quarters.
    const Case cases[] = {
        {EaseType::easeOutQuart, 0.25f, 1 - std::pow(0.75f, 4.0f)},
        {EaseType::easeOutQuart, 0.5f, 0.9375f},
        {EaseType::easeOutQuint, 0.25f, 1 - std::pow(0.75f, 5.0f)},
        {EaseType::easeOutQuint, 0.5f, 0.96875f},
        {EaseType::easeInQuad, 0.5f, 0.25f},
        {EaseType::easeInOutCubic, 0.25f, 0.0625f},
        {EaseType::easeInOutCubic, 0.75f, 0.9375f},
        {EaseType::linear, 0.3f, 0.3f},
        {EaseType::easeOutSine, 0.5f, std::sin(3.14159265f / 4)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease(c.ease, c.t), c.expected, 1e-6f) << EaseTypeName(c.ease) << " at " << c.t;
}

TEST(EaseCurves, NumberingAndEndpoints) {
    // The numbers matter because callers may pass a plain integer as the easeType, as the
    // replacement test below does with 7; reordering the enum would silently change their curve.
    EXPECT_EQ(static_cast<EaseType>(7), EaseType::easeOutQuart);
    EXPECT_EQ(static_cast<EaseType>(10), EaseType::easeOutQuint);
    for (int i = 0; i < kEaseTypeCount; ++i) {
        const auto e = static_cast<EaseType>(i);
        // Compared exactly, without a tolerance: curves built on sines or powers must still give
        // precisely 0 and 1 at their ends.
        EXPECT_EQ(Ease(e, 0), 0.0f) << EaseTypeName(e);
        EXPECT_EQ(Ease(e, 1), 1.0f) << EaseTypeName(e);
        EXPECT_EQ(EaseTypeFromName(EaseTypeName(e)), e);
        // Overshooting curves stay within reason; none jumps or returns NaN.
        for (float t = 0; t <= 1; t += 0.05f) {
            const float v = Ease(e, t);
            EXPECT_TRUE(std::isfinite(v) && v > -1.0f && v < 2.0f) << EaseTypeName(e) << t;
        }
    }
    // An unknown name gives an empty result rather than falling back to some curve.
    EXPECT_FALSE(EaseTypeFromName("easeOutNowhere"));
}

TEST_F(TweenTest, ScaleFollowsQuarticCurveAndLandsExactlyOnTarget) {
    GameObject& dialog = Make("Dialoug");
    dialog.transform().SetLocalScale(Vec3(0));
    Tween::ScaleTo(
        dialog,
        TweenHash{{"scale", Vec3(1)}, {"time", 0.5f}, {"easeType", EaseType::easeOutQuart}});
    Frames(15);  // 0.25 s: half way
    EXPECT_NEAR(dialog.transform().localScale().x, 0.9375f, 1e-5f);
    Frames(14);
    // After 29 of 30 frames the curve stands at 1 - (1/30)^4, about 0.9999988, which a float still
    // tells from 1, so a tween ending one frame early is caught.
    EXPECT_LT(dialog.transform().localScale().x, 1.0f);
    Frames(1);
    EXPECT_EQ(dialog.transform().localScale(), Vec3(1));
    EXPECT_FALSE(Tween::IsTweening(dialog));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TweenTest, DurationBetweenFramesStillEndsExactly) {
    GameObject& obj = Make("Obj");
    obj.transform().SetLocalScale(Vec3(0.3f, 0.7f, 2));
    int completions = 0;
    TweenArgs args;
    args.scale = Vec3(1.1f, 0.13f, 7.77f);
    // 0.2345 s is 14.07 frames, so the end falls inside the 15th. The tween must clamp to its
    // target there instead of evaluating the curve past 1.
    args.time = 0.2345f;
    args.easeType = EaseType::easeOutElastic;
    args.onComplete = [&] { ++completions; };
    Tween::ScaleTo(obj, args);
    Frames(15);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1.1f, 0.13f, 7.77f));
    EXPECT_EQ(completions, 1);
    // Further frames show that completion is reported once, not again on each update after the
    // end.
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, NewScaleTweenReplacesTheRunningOne) {
    // The attention pulse: grow towards 1.25, and 0.1 s later shrink back to 1.
    GameObject& button = Make("PlayBtn");
    int firstCompleted = 0;
    TweenArgs grow;
    grow.scale = Vec3(1.25f);
    grow.time = 0.25f;
    grow.easeType = EaseType::easeOutQuart;
    grow.onComplete = [&] { ++firstCompleted; };
    Tween::ScaleTo(button, grow);
    Frames(7);  // 0.1 s after the start frame
    Tween::ScaleTo(button, TweenHash{{"scale", Vec3(1)}, {"time", 0.25f}, {"easeType", 7}});
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, button.transform().localScale().x);
    }
    // The peak is taken after the handover. Staying under 1.25 shows the first tween no longer
    // drives the scale, and passing 1.1 shows the second starts from the size already reached,
    // about 1.23, rather than jumping to its own end.
    EXPECT_LT(peak, 1.25f);
    EXPECT_GT(peak, 1.1f);
    EXPECT_EQ(button.transform().localScale(), Vec3(1));
    EXPECT_EQ(firstCompleted, 0);  // cut short, never completed
}

TEST_F(TweenTest, RotationAskedAgainForSameTargetKeepsRunning) {
    GameObject& door = Make("Door0");
    const TweenHash open{
        {"rotation", Vec3(0, 90, 0)}, {"time", 1.0f}, {"easetype", EaseType::easeOutQuint}};
    Tween::RotateTo(door, open);
    // Asked on every step, as a door in a trigger volume is: it must still turn once in 1 s.
    for (int i = 0; i < 30; ++i) {
        Tween::RotateTo(door, open);
        Frames(1);
    }
    // Half way, the quintic gives 0.96875 of 90, or 87.19 degrees. Had each repeated call
    // restarted the tween from the current angle, the door would lag behind this and creep towards
    // 90 without landing.
    EXPECT_NEAR(door.transform().eulerAngles().y, 90 * Ease(EaseType::easeOutQuint, 0.5f), 1e-3f);
    for (int i = 0; i < 30; ++i) {
        Tween::RotateTo(door, open);
        Frames(1);
    }
    EXPECT_NEAR(door.transform().eulerAngles().y, 90, 1e-4f);
    EXPECT_FALSE(Tween::IsTweening(door));
}

TEST_F(TweenTest, RotationToAnotherTargetReplacesAndTurnsTheShortWay) {
    GameObject& door = Make("Door0");
    door.transform().SetEulerAngles(Vec3(0, 180, 0));
    Tween::RotateTo(door, TweenHash{{"rotation", Vec3(0, 90, 0)}, {"time", 1.0f}});
    Frames(31);
    // The cut-scene actor leaves half way: close again, from where it stands.
    const float mid = door.transform().eulerAngles().y;
    EXPECT_LT(mid, 180.0f);
    EXPECT_GT(mid, 90.0f);
    Tween::RotateTo(door, TweenHash{{"rotation", Vec3(0, 180, 0)},
                                    {"time", 1.0f},
                                    {"easetype", EaseType::easeOutQuint}});
    // One second is 60 frames; the extra one leaves room for rounding in the summed time.
    Frames(61);
    EXPECT_NEAR(door.transform().eulerAngles().y, 180, 1e-3f);

    // 350 -> 10 turns 20 degrees through 0, never the long way through 180.
    GameObject& leaf = Make("Door1");
    leaf.transform().SetEulerAngles(Vec3(0, 350, 0));
    Tween::RotateTo(
        leaf,
        TweenHash{{"rotation", Vec3(0, 10, 0)}, {"time", 1.0f}, {"easeType", EaseType::linear}});
    for (int i = 0; i < 61; ++i) {
        Frames(1);
        const float y = leaf.transform().eulerAngles().y;
        // The angle wraps at 360, so the short arc is two ranges, each widened by 0.01 for the
        // error of converting to Euler angles.
        EXPECT_TRUE(y >= 349.99f || y <= 10.01f) << y;
    }
    EXPECT_NEAR(leaf.transform().eulerAngles().y, 10, 1e-3f);
}

TEST_F(TweenTest, RotationTargetIsWorldSpace) {
    GameObject& hinge = Make("Hinge");
    hinge.transform().SetEulerAngles(Vec3(0, 45, 0));
    GameObject& leaf = CreateGameObject("Leaf", &hinge.transform());
    Tween::RotateTo(leaf, TweenHash{{"rotation", Vec3(0, -90, 180)}, {"time", 0.5f}});
    Frames(40);
    const Quat want = math::FromEuler(Vec3(0, -90, 180));
    // A quaternion and its negative are the same rotation, hence the absolute value. Were the
    // target taken as local, the hinge's 45 degrees would be added on top and the dot product
    // would fall short of 1.
    EXPECT_NEAR(std::abs(glm::dot(leaf.transform().rotation(), want)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesAndTheClockResumes) {
    GameObject& obj = Make("Obj");
    obj.transform().SetLocalScale(Vec3(0));
    Tween::ScaleTo(obj, TweenHash{{"scale", Vec3(1)}, {"time", 1}, {"easeType", "linear"}});
    Frames(30);
    EXPECT_NEAR(obj.transform().localScale().x, 0.5f, 1e-5f);
    Time::SetTimeScale(0);
    // Two seconds of frames, twice the tween's length, so one running on unscaled time would have
    // finished here.
    Frames(120);
    EXPECT_NEAR(obj.transform().localScale().x, 0.5f, 1e-5f);
    Time::SetTimeScale(0.5f);
    Frames(30);  // a quarter second of game time
    EXPECT_NEAR(obj.transform().localScale().x, 0.75f, 1e-4f);
    Time::SetTimeScale(1);
    Frames(15);
    EXPECT_EQ(obj.transform().localScale(), Vec3(1));
}

TEST_F(TweenTest, DestroyedOrHiddenObjectEndsItsTweenSilently) {
    GameObject& gone = Make("Gone");
    GameObject& hidden = Make("Hidden");
    int completions = 0;
    TweenArgs args;
    args.scale = Vec3(3);
    args.time = 0.5f;
    args.onComplete = [&] { ++completions; };
    Tween::ScaleTo(gone, args);
    Tween::ScaleTo(hidden, args);
    Frames(5);
    Destroy(gone);
    hidden.SetActive(false);
    Frames(60);
    EXPECT_EQ(completions, 0);
    // Both tweens are dropped, not merely paused: the 60 frames since are twice their 0.5 s, and
    // neither completion ran.
    EXPECT_EQ(engine_.tweens().activeCount(), 0u);
    EXPECT_LT(hidden.transform().localScale().x, 3.0f);
    EXPECT_TRUE(warnings.empty());
}

// A panel's scale-out: tween the dialog to nothing, wait as long, then hide the panel.
class ScaleOutPanel : public Script {
  public:
    Ref<GameObject> dialog;
    float ScaleSpeed = 0.25f;
    void ScaleOut() { StartCoroutine("ScaleOutRoutine", ScaleOutRoutine()); }

  private:
    Routine ScaleOutRoutine() {
        Tween::ScaleTo(dialog.get(), TweenHash{{"scale", Vec3(0)},
                                               {"time", ScaleSpeed},
                                               {"easeType", EaseType::easeOutQuart}});
        // The wait is as long as the tween, so both run out in the same frame. Hiding an object
        // ends its tween, so the dialog has to reach zero in that frame although the panel goes
        // inactive in it too.
        co_await WaitForSeconds(ScaleSpeed);
        gameObject().SetActive(false);
    }
};

TEST_F(TweenTest, PanelHiddenAsItsScaleOutEndsStillLandsOnTarget) {
    GameObject& panel = Make("PauseMenu");
    GameObject& dialog = CreateGameObject("DialougRef", &panel.transform());
    auto& handler = panel.AddComponent<ScaleOutPanel>();
    handler.dialog = &dialog;
    Frames(3);
    handler.ScaleOut();
    // 0.25 s is 15 frames: after 14 the panel must still be showing, and the next one hides it.
    Frames(14);
    EXPECT_TRUE(panel.activeSelf());
    Frames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(dialog.transform().localScale(), Vec3(0));
    EXPECT_FALSE(Tween::IsTweening(dialog));
}

TEST_F(TweenTest, BadCallsWarnAndStartNothing) {
    GameObject& obj = Make("Panel");
    Tween::ScaleTo(obj, TweenHash{{"rotation", Vec3(1)}, {"time", 1.0f}});  // no "scale"
    Tween::RotateTo(nullptr, TweenHash{{"rotation", Vec3(1)}});
    EXPECT_EQ(engine_.tweens().activeCount(), 0u);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Panel"), std::string::npos);

    warnings.clear();
    Tween::ScaleTo(
        obj, TweenHash{{"scale", Vec3(2)}, {"time", -1.0f}, {"easeType", 99}, {"loopType", 1}});
    // The warnings are expected in alphabetical order of the keys, not in the order the call lists
    // them.
    ASSERT_EQ(warnings.size(), 3u);  // each bad key named; the tween runs on the defaults
    EXPECT_NE(warnings[0].find("easeType"), std::string::npos);
    EXPECT_NE(warnings[1].find("loopType"), std::string::npos);
    EXPECT_NE(warnings[2].find("time"), std::string::npos);
    // The rejected time falls back to a default, which this count requires to be no longer than
    // about a second.
    Frames(62);
    EXPECT_EQ(obj.transform().localScale(), Vec3(2));
}

TEST_F(TweenTest, ZeroTimeLandsInTheNextUpdate) {
    GameObject& obj = Make("Obj");
    // A zero duration leaves no elapsed fraction to divide out, so the tween has to go straight to
    // its target.
    Tween::ScaleTo(obj, TweenHash{{"scale", Vec3(0)}, {"time", 0}});
    Frames(1);
    EXPECT_EQ(obj.transform().localScale(), Vec3(0));
}

TEST_F(TweenTest, AUIClockTweenKeepsItsPaceWhenTheGameSpeedSlowsTheWorld) {
    Time::SetGameSpeed(0.5f);
    GameObject& world = Make("Door");
    GameObject& panel = Make("Panel");
    world.transform().SetLocalScale(Vec3(0));
    panel.transform().SetLocalScale(Vec3(0));
    const auto linear = [](bool ui) {
        return TweenHash{
            {"scale", Vec3(1)}, {"time", 1.0f}, {"easeType", EaseType::linear}, {"uiclock", ui}};
    };
    Tween::ScaleTo(world, linear(false));
    Tween::ScaleTo(panel, linear(true));
    Frames(60);
    // Sixty frames at half speed are 0.5 s for the world, while the panel's clock has run its full
    // second.
    EXPECT_FLOAT_EQ(world.transform().localScale().x, 0.5f);
    EXPECT_EQ(panel.transform().localScale(), Vec3(1));
    // The UI clock ignores the game speed but not the time scale, so at zero the new panel tween
    // must not leave 1.
    Time::SetTimeScale(0);  // and both stand still while the game is stopped
    Tween::ScaleTo(panel, TweenHash{{"scale", Vec3(0)}, {"time", 1.0f}, {"uiclock", true}});
    Frames(30);
    EXPECT_EQ(panel.transform().localScale(), Vec3(1));
    EXPECT_FLOAT_EQ(world.transform().localScale().x, 0.5f);
}

}  // namespace
}  // namespace engine
