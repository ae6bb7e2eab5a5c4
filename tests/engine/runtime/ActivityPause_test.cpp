// The paused state of the game's activity: while a reason is held the scene gets no frames and
// the game clock stands still; objects marked to run while paused go on; reasons are counted.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/runtime/ActivityPause.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using coretest::Probe;
using engine::PauseReason;

// Runs the engine frame by frame to check what a pause stops, what goes on through it and how its
// reasons are counted. Probes count their updates and write their events into the fixture's log,
// while the two coroutines show whether frames and game time reach a routine. The tests pause
// through the engine or through a holder object, run frames and compare with values taken
// beforehand. Frames stand for time here: 60 of them make one second.
engine::Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await engine::NextFrame();
    }
}

// The wait runs on the game clock, so a pause lengthens it in real time. The note reaches the log
// under the probe's name, as "Game.waited".
engine::Routine NoteAfter(Probe* p, double seconds) {
    co_await engine::WaitForSeconds(seconds);
    p->Note("waited");
}

class ActivityPauseTest : public support::EngineFixture {
  protected:
    // One log for the test's probes; the name in front of each entry tells whose event it was.
    std::vector<std::string> log;
    Probe& MakeProbe(const std::string& name) {
        return engine::CreateGameObject(name).AddComponent<Probe>(log, name);
    }
};

TEST_F(ActivityPauseTest, APausedFrameGivesTheSceneNothingAndStopsTheGameClock) {
    Probe& game = MakeProbe("Game");
    Probe& ad = MakeProbe("AdCard");
    ad.gameObject().SetRunsWhilePaused(true);
    game.logFixedUpdate = true;
    int routineFrames = 0;
    game.StartCoroutine("count", CountFrames(&routineFrames));
    game.StartCoroutine("wait", NoteAfter(&game, 1.0));
    engine::Tween::ScaleTo(game.gameObject(),
                           engine::TweenHash{{"scale", engine::Vec3(2)}, {"time", 1.0f}});
    RunFrames(30);  // half a second of game time
    // The tween and the wait are both halfway, 0.5 s of 1 s, so a game clock that kept running
    // would also show in the scale.
    const int updates = game.updates, fixed = game.fixedUpdates, routines = routineFrames;
    const float scale = game.transform().localScale().x;
    const double time = engine::Time::time();
    const double real = engine::Time::realtimeSinceStartup();

    engine().PauseActivity(PauseReason::FullScreenAd);
    EXPECT_TRUE(engine().activityPaused());
    const int adUpdates = ad.updates;
    // Made while paused: it starts only when the game's frames come back.
    Probe& late = MakeProbe("Late");
    RunFrames(120);
    EXPECT_EQ(game.updates, updates);
    EXPECT_EQ(game.fixedUpdates, fixed);
    EXPECT_EQ(routineFrames, routines);
    EXPECT_FLOAT_EQ(game.transform().localScale().x, scale);
    EXPECT_EQ(engine::Time::time(), time);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    // Real time goes on through the pause: 120 frames at 60 a second add 2.0 s.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), real + 2.0, 1e-9);
    EXPECT_EQ(ad.updates, adUpdates + 120);  // the ad's own objects go on
    EXPECT_EQ(late.updates, 0);
    EXPECT_THAT(log, ::testing::Not(::testing::Contains("Late.Start")));

    engine().ResumeActivity(PauseReason::FullScreenAd);
    RunFrames(30);  // the second half of the wait, on the game clock
    EXPECT_THAT(log, ::testing::Contains("Game.waited"));
    EXPECT_THAT(log, ::testing::Contains("Late.Start"));
    // 0.5 s before the pause and 0.5 s after it complete the one-second tween; the 2 s in between
    // do not count.
    EXPECT_FLOAT_EQ(game.transform().localScale().x, 2.0f);
    EXPECT_NEAR(engine::Time::time(), time + 0.5, 1e-9);
}

TEST_F(ActivityPauseTest, ReasonsAreCountedAndAnUnmatchedResumeIsIgnored) {
    Probe& game = MakeProbe("Game");
    RunFrames(1);
    engine().PauseActivity(PauseReason::FullScreenAd);
    engine().PauseActivity(PauseReason::FullScreenAd);
    engine().PauseActivity(PauseReason::Background);
    EXPECT_EQ(engine().pauseCount(PauseReason::FullScreenAd), 2);
    // From two ad holds and one background hold, this leaves one of each. Releasing the background
    // as well still leaves the activity paused by the remaining ad hold.
    engine().ResumeActivity(PauseReason::FullScreenAd);
    engine().ResumeActivity(PauseReason::Background);
    engine().ResumeActivity(PauseReason::Background);  // never held twice
    EXPECT_TRUE(Logged("warning", {"background", "not paused"}));
    EXPECT_TRUE(engine().activityPaused());
    const int updates = game.updates;
    RunFrames(5);
    EXPECT_EQ(game.updates, updates);
    engine().ResumeActivity(PauseReason::FullScreenAd);
    EXPECT_FALSE(engine().activityPaused());
    RunFrames(5);
    // Exactly five more: the frames missed during the pause are not made up afterwards.
    EXPECT_EQ(game.updates, updates + 5);
}

TEST_F(ActivityPauseTest, APauseTakenInAFrameStartsWithTheNextOneAndHoldsSceneLoads) {
    engine::SceneManager::Register(1, "Next", [] { engine::CreateGameObject("NextRoot"); });
    Probe& game = MakeProbe("Game");
    RunFrames(1);
    game.onUpdate = [this](Probe& self) {
        self.onUpdate = nullptr;
        engine().PauseActivity(PauseReason::Background);
    };
    // Late update follows the update that pauses, so this note shows that the frame was not cut
    // short.
    game.onLateUpdate = [](Probe& self) { self.Note("late"); };
    RunFrames(1);  // the frame that paused runs to its end
    EXPECT_THAT(log, ::testing::Contains("Game.late"));
    engine::SceneManager::LoadScene(1);
    RunFrames(10);
    EXPECT_NE(engine::SceneManager::activeSceneIndex(), 1);  // the load waits for the game
    engine().ResumeActivity(PauseReason::Background);
    // A single frame after the resume is enough to carry out the load requested during the pause.
    RunFrames(1);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
}

TEST_F(ActivityPauseTest, AHolderReleasesItsReasonAndNeverTouchesALaterEngine) {
    {
        // The constructor takes the reason and the destructor gives it back at the end of the
        // block.
        engine::ActivityPause hold(PauseReason::FullScreenAd);
        EXPECT_TRUE(engine().activityPaused());
    }
    EXPECT_FALSE(engine().activityPaused());
    auto stale = std::make_unique<engine::ActivityPause>(PauseReason::FullScreenAd);
    Relaunch();  // the engine that took it is gone
    // The new engine needs a hold of the same reason: with a count of 0 a stray release would
    // merely be ignored, but here it would show as 1 dropping to 0.
    engine().PauseActivity(PauseReason::FullScreenAd);
    stale.reset();
    EXPECT_EQ(engine().pauseCount(PauseReason::FullScreenAd), 1);
}

}  // namespace
