/*
 * Drives the Animator frame by frame and checks which state it is in and how far that state has
 * run. Each test builds an AnimatorController from parameters, states and transitions, attaches it
 * to a new object, sets parameters between frames and then runs whole frames, since conditions are
 * weighed in the frame's step and not in the setters. A frame is 1/60 s, and the expected times
 * follow from counting frames. Warnings reach the tests through an observer on the event stream,
 * which the fixture installs and removes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

using M = AnimatorConditionMode;
using P = AnimatorParameterType;

// Owns one engine per test and gathers the warnings logged while the test runs.
class AnimatorTest : public ::testing::Test {
  protected:
    AnimatorTest() : engine_(EngineConfig{}) {
        Log::SetEchoToStderr(false);
        // The observer is a plain function with a context pointer, so the lambda captures nothing
        // and finds the fixture through self.
        EventStream::SetObserver(
            [](const std::string& line, void* self) {
                // Picks out warnings by the text of the event line, so it depends on the exact
                // spelling of the level field, with no space after the colon.
                if (line.find("\"level\":\"warning\"") != std::string::npos)
                    static_cast<AnimatorTest*>(self)->warnings.push_back(line);
            },
            this);
    }
    // The observer has to go before the members do: warnings is destroyed ahead of engine_, and
    // anything the engine logged while shutting down would be appended to a dead vector.
    ~AnimatorTest() override { EventStream::SetObserver(nullptr, nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame();
    }
    // The world owns the component, so the reference is good only until its object is destroyed.
    Animator& Make(const char* name, std::shared_ptr<AnimatorController> c) {
        return CreateGameObject(name).AddComponent<Animator>(std::move(c));
    }

    // The ghost girl's machine: an integer picks idle, walk, run or attack; the attack also
    // needs its trigger.
    static std::shared_ptr<AnimatorController> GhostController() {
        // A new controller for each call, so no test sees another's changes.
        auto c = std::make_shared<AnimatorController>("GrudgeGirl");
        c->AddParameter("AnimState", P::Int).AddParameter("Attack", P::Trigger);
        c->AddState({.name = "Idle"})
            .AddState({.name = "Walk"})
            .AddState({.name = "Run"})
            .AddState({.name = "Attack", .length = 0.7f, .loop = false});
        const char* names[] = {"Idle", "Walk", "Run"};
        // The index doubles as the AnimState value: 0 is Idle, 1 Walk, 2 Run. These transitions
        // name no source state, and the tests see them taken from Idle, Run and Attack alike.
        for (int i = 0; i < 3; ++i)
            c->AddTransition({.to = names[i], .conditions = {{"AnimState", M::Equals, float(i)}}});
        c->AddTransition(
            {.to = "Attack", .conditions = {{"AnimState", M::Equals, 3}, {"Attack", M::If}}});
        return c;
    }

    Engine engine_;
    std::vector<std::string> warnings;
};

TEST_F(AnimatorTest, IntegerAndTriggerParametersDriveTransitions) {
    Animator& anim = Make("GrudgeGirl", GhostController());
    EXPECT_EQ(anim.currentState(), "Idle");
    anim.SetInteger("AnimState", 2);
    EXPECT_EQ(anim.currentState(), "Idle");  // transitions are taken in the frame's step
    Frames(1);
    EXPECT_EQ(anim.currentState(), "Run");
    EXPECT_EQ(anim.GetInteger("AnimState"), 2);

    // The attack state needs both the integer and the trigger; the trigger waits until used.
    anim.SetTrigger("Attack");
    // AnimState is still 2, so one of the attack's two conditions fails for three frames and the
    // trigger must stay set throughout.
    Frames(3);
    EXPECT_EQ(anim.currentState(), "Run");
    EXPECT_TRUE(anim.GetTrigger("Attack"));
    anim.SetInteger("AnimState", 3);
    Frames(1);
    EXPECT_EQ(anim.currentState(), "Attack");
    EXPECT_FALSE(anim.GetTrigger("Attack"));  // consumed by the transition
    anim.SetInteger("AnimState", 0);
    // One frame is enough to leave Attack, long before its 0.7 s are over: a transition without an
    // exit time does not wait for the state to end.
    Frames(1);
    EXPECT_EQ(anim.currentState(), "Idle");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AnimatorTest, BoolParametersOpenAndCloseAndHoldTheLastPose) {
    auto c = std::make_shared<AnimatorController>("Mom");
    c->AddParameter("Open", P::Bool);
    c->AddState({.name = "Closed"}).AddState({.name = "Opening", .length = 0.5f, .loop = false});
    c->AddTransition({.from = "Closed", .to = "Opening", .conditions = {{"Open", M::If}}});
    c->AddTransition({.from = "Opening", .to = "Closed", .conditions = {{"Open", M::IfNot}}});
    Animator& mom = Make("Mom", c);
    mom.SetBool("Open", true);
    // This frame takes the transition and leaves the new state at time zero, so the 15 frames
    // after it are 0.25 s, half of the 0.5 s length.
    Frames(1);
    ASSERT_EQ(mom.currentState(), "Opening");
    Frames(15);
    EXPECT_NEAR(mom.normalizedTime(), 0.5f, 1e-4f);
    // By now 75 frames have passed, two and a half times the length, yet the time stops at exactly
    // 1.
    Frames(60);
    EXPECT_EQ(mom.normalizedTime(), 1.0f);  // non-looping: holds the end
    EXPECT_EQ(mom.currentState(), "Opening");
    mom.SetBool("Open", false);
    Frames(1);
    EXPECT_EQ(mom.currentState(), "Closed");
}

TEST_F(AnimatorTest, PlayingTheStateAlreadyPlayingKeepsItRunning) {
    auto c = std::make_shared<AnimatorController>("Baby");
    c->AddState({.name = "Idle"}).AddState({.name = "Walking 0", .length = 1});
    Animator& baby = Make("Baby", c);
    for (int i = 0; i < 90; ++i) {  // a held stick asks for the walk every frame
        baby.Play("Walking 0");
        Frames(1);
    }
    EXPECT_EQ(baby.currentState(), "Walking 0");
    // Play acts at once, so all 90 frames count: 1.5 s of a 1 s state. For a looping state
    // normalizedTime goes on past 1 instead of wrapping. Had each Play restarted the walk, it
    // would read 1/60.
    EXPECT_NEAR(baby.normalizedTime(), 1.5f, 1e-4f);  // one continuous walk, looping
    baby.Play("Walking 0", 0);                        // an explicit start time restarts it
    EXPECT_EQ(baby.normalizedTime(), 0.0f);
    baby.Play("Idle");
    // No frame is run in between: unlike a parameter, Play changes the state immediately.
    EXPECT_EQ(baby.currentState(), "Idle");
}

TEST_F(AnimatorTest, ClosingAnimationCallsItsEndFunctionOnce) {
    // The rate prompt's panel: "Hide" starts a closing animation that calls Die() at its end.
    auto c = std::make_shared<AnimatorController>("RateBoxUI");
    c->AddParameter("Hide", P::Trigger);
    c->AddState({.name = "Shown", .length = 0})
        .AddState({.name = "Closing", .length = 0.5f, .loop = false, .events = {{1, "Die"}}});
    c->AddTransition({.to = "Closing", .conditions = {{"Hide", M::If}}});
    Animator& panel = Make("RateBoxUI01", c);
    int deaths = 0;
    int64_t deathFrame = 0;
    // The callback destroys the object that is calling it, so the animator has to survive that for
    // the rest of its step. After that frame panel is a dangling reference, and the checks below
    // use the counters and the world instead.
    panel.BindEvent("Die", [&] {
        ++deaths;
        deathFrame = Time::frameCount();
        Destroy(panel.gameObject());
    });
    Frames(10);
    panel.SetTrigger("Hide");
    const int64_t pressed = Time::frameCount();
    // Set between frames, the trigger is taken in the next frame's step; the closing state
    // then runs its 0.5 s and calls Die in the frame it ends.
    Frames(30);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(panel.currentState(), "Closing");
    Frames(1);
    EXPECT_EQ(deaths, 1);
    // One frame to take the trigger plus 30 for the 0.5 s of Closing.
    EXPECT_EQ(deathFrame - pressed, 31);
    Frames(30);
    // Another 30 frames would bring a second call if the event fired again after the end.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(World::Current().Find("RateBoxUI01", true), nullptr);
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsOnEveryRunAndExitTimeWaits) {
    auto c = std::make_shared<AnimatorController>("Walker");
    c->AddParameter("Stop", P::Bool);
    // The stride is 30 frames long, with a step at its 15th frame and one at its 30th.
    c->AddState({.name = "Walk", .length = 0.5f, .events = {{0.5f, "Step"}, {1, "Step"}}})
        .AddState({.name = "Stand"});
    // Stops only once the current stride has ended.
    c->AddTransition(
        {.from = "Walk", .to = "Stand", .conditions = {{"Stop", M::If}}, .exitTime = 1.0f});
    Animator& kid = Make("Kid", c);
    int steps = 0;
    kid.BindEvent("Step", [&] { ++steps; });
    Frames(60);  // two strides, two steps each
    EXPECT_EQ(steps, 4);
    kid.SetBool("Stop", true);
    // Stop is set exactly between strides, so the third stride must run in full: 29 frames still
    // walk and the 30th leaves. The step at the stride's very end still counts, which makes six
    // and not five.
    Frames(29);
    EXPECT_EQ(kid.currentState(), "Walk");  // finishes the stride it is in
    Frames(1);
    EXPECT_EQ(kid.currentState(), "Stand");
    EXPECT_EQ(steps, 6);
}

TEST_F(AnimatorTest, ScaledClockDrivesStateTime) {
    auto c = std::make_shared<AnimatorController>("Cam");
    c->AddState({.name = "Move", .length = 2, .loop = false});
    Animator& cam = Make("Camera", c);
    Frames(60);
    Time::SetTimeScale(0);
    // The frames go on at time scale 0 but add nothing, so the state stays at the 1 s it had
    // reached.
    Frames(60);
    EXPECT_NEAR(cam.stateTime(), 1.0f, 1e-4f);
    Time::SetTimeScale(1);
    cam.speed = 2;
    // 15 frames at speed 2 add 0.5 s, giving 1.5 s of 2 s, or 0.75.
    Frames(15);
    EXPECT_NEAR(cam.normalizedTime(), 0.75f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    Animator& anim = Make("GrudgeGirl", GhostController());
    anim.SetInteger("AnimState", 1);
    Frames(1);
    // Five rounds of three bad calls make fifteen chances to warn, but each name may be reported
    // once.
    for (int i = 0; i < 5; ++i) {
        anim.Play("Dance");
        anim.SetBool("Open", true);
        anim.SetBool("AnimState", true);  // exists, but is an integer
        Frames(1);
    }
    EXPECT_EQ(anim.currentState(), "Walk");
    // Setting the integer as a bool must not overwrite it: true would also read as 1 here, so the
    // unchanged state and the warning carry the proof.
    EXPECT_EQ(anim.GetInteger("AnimState"), 1);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("Dance"), std::string::npos);
    EXPECT_NE(warnings[1].find("Open"), std::string::npos);
    EXPECT_NE(warnings[2].find("AnimState"), std::string::npos);
    EXPECT_NE(warnings[0].find("GrudgeGirl"), std::string::npos);
}

TEST_F(AnimatorTest, BrokenControllerDataIsReportedAndItsTransitionsNeverFire) {
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddParameter("Go", P::Bool);
    c->AddState({.name = "A"}).AddState({.name = "B"});
    // Three kinds of bad transition: a target state that does not exist, a parameter never added,
    // and a Greater comparison on a bool.
    c->AddTransition({.from = "A", .to = "Nowhere", .conditions = {{"Go", M::If}}});
    c->AddTransition({.from = "A", .to = "B", .conditions = {{"Missing", M::If}}});
    c->AddTransition({.from = "A", .to = "B", .conditions = {{"Go", M::Greater, 1}}});
    Animator& anim = Make("Thing", c);
    // No frame has run yet, so the data is checked when the animator receives it, not when a
    // transition would be tried.
    EXPECT_EQ(warnings.size(), 3u);
    // With Go true, the first transition's condition holds, and only its missing target keeps the
    // animator in A.
    anim.SetBool("Go", true);
    Frames(5);
    EXPECT_EQ(anim.currentState(), "A");

    // An event nobody bound: one warning, no crash.
    warnings.clear();
    auto e = std::make_shared<AnimatorController>("Evented");
    e->AddState({.name = "S", .length = 0.1f, .events = {{1, "Nobody"}}});
    Make("Other", e);
    // The state loops every 6 frames, so the unbound event comes round about five times in these
    // 30 and is reported once.
    Frames(30);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nobody"), std::string::npos);
}

TEST_F(AnimatorTest, NoControllerIsHarmless) {
    Animator& anim = CreateGameObject("Bare").AddComponent<Animator>();
    anim.Play("Idle");
    anim.SetTrigger("Attack");
    Frames(2);
    EXPECT_EQ(anim.currentState(), "");
    // One warning for Play and one for SetTrigger; running frames without a controller adds none.
    EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace engine
