// Timed routines: waits on the scaled clock, stopping by name, nested routines, and what
// deactivation, disabling and destruction do to them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using coretest::Probe;
using ::testing::ElementsAre;

// Routines take what they need by value: the coroutine frame outlives the call that made it.
engine::Routine WaitThenNote(Probe* p, double seconds, std::string what) {
    co_await engine::WaitForSeconds(seconds);
    // The frame number is read after the wait, so the note records when the routine resumed:
    // "one-second@61" means frame 61.
    p->Note(what + "@" + std::to_string(engine::Time::frameCount()));
}

// Notes first and waits second, so one note appears as soon as the routine is started, before any
// frame has run. Tests that count notes per frame clear the log after starting it.
engine::Routine NoteEveryFrame(Probe* p, std::string what) {
    for (;;) {
        p->Note(what);
        co_await engine::NextFrame();
    }
}

class RoutineTest : public support::EngineFixture {
  protected:
    std::vector<std::string> log;

    // The name serves both as object name and as log prefix, so a note "hum" from probe "A" reads
    // "A.hum".
    Probe& MakeProbe(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::CreateGameObject(name, parent).AddComponent<Probe>(log, name);
    }
    // Log lines that are not lifecycle hooks.
    std::vector<std::string> Notes() const {
        std::vector<std::string> out;
        for (const auto& l : log) {
            // Cuts the prefix at the first dot: "P.Start" gives "Start" and is dropped, "P.zero@2"
            // gives "zero@2" and is kept. In a line without a dot, npos + 1 wraps to 0 and the
            // whole line is compared.
            const auto hook = l.substr(l.find('.') + 1);
            // FixedUpdate is not listed, as probes log it only when logFixedUpdate is set, which
            // no test here does. A note with the same text as one of these hooks would be filtered
            // out too.
            static const std::vector<std::string> hooks{
                "Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"};
            if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) out.push_back(l);
        }
        return out;
    }
};

TEST_F(RoutineTest, WaitForSecondsResumesAfterExactlyThatMuchGameTime) {
    auto& p = MakeProbe("P");
    RunFrames(1);  // t = 1/60
    p.StartCoroutine("Wait", WaitThenNote(&p, 1.0, "one-second"));
    // Ends on frame 60 at t = 60/60, which is 59/60 s after the start and so one frame short of
    // the wait.
    RunFrames(59);
    EXPECT_TRUE(Notes().empty());
    RunFrames(1);  // frame 61: t = 61/60, exactly one second after the start
    EXPECT_THAT(Notes(), ElementsAre("P.one-second@61"));
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeOnTheFollowingFrameNotTheSameOne) {
    auto& p = MakeProbe("P");
    RunFrames(1);
    // Started after frame 1 with nothing left to wait for, the routine still suspends: no note
    // appears until frame 2 runs.
    p.StartCoroutine(WaitThenNote(&p, 0.0, "zero"));
    EXPECT_TRUE(Notes().empty());
    RunFrames(1);
    EXPECT_THAT(Notes(), ElementsAre("P.zero@2"));
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrame) {
    auto& p = MakeProbe("P");
    int tests = 0;
    bool open = false;
    struct R {
        // Counter and flag are passed as pointers to the test's locals, so the test can open the
        // gate while the routine waits. Both must outlive the routine.
        static engine::Routine Gate(Probe* probe, int* count, bool* flag) {
            co_await engine::WaitUntil([count, flag] {
                ++*count;
                return *flag;
            });
            probe->Note("through");
        }
    };
    p.StartCoroutine(R::Gate(&p, &tests, &open));
    RunFrames(5);
    // Five tests in five frames also shows that starting the routine does not test the condition
    // itself, which would make six.
    EXPECT_EQ(tests, 5);
    open = true;
    RunFrames(3);
    // The first frame after opening makes the sixth test, which passes. The two frames after it
    // add none, because the wait is over.
    EXPECT_EQ(tests, 6);
    EXPECT_THAT(Notes(), ElementsAre("P.through"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaitsAndFixedStepsWhileFramesRun) {
    auto& p = MakeProbe("P");
    // Half a second is 30 frames at normal speed. The test spends 10 of them before the freeze and
    // 20 after it.
    p.StartCoroutine(WaitThenNote(&p, 0.5, "half"));
    RunFrames(10);
    const int fixedBefore = p.fixedUpdates;
    const int updatesBefore = p.updates;
    const double timeBefore = engine::Time::time();

    engine::Time::SetTimeScale(0);
    RunFrames(600);
    EXPECT_EQ(p.updates, updatesBefore + 600);  // frames still run
    EXPECT_EQ(p.fixedUpdates, fixedBefore);
    EXPECT_DOUBLE_EQ(engine::Time::time(), timeBefore);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_TRUE(Notes().empty());
    // Real time ignores the scale: 610 frames of 1/60 s are about 10.17 s, though the scaled clock
    // stands at 10/60 s.
    EXPECT_GT(engine::Time::realtimeSinceStartup(), 10.0);

    engine::Time::SetTimeScale(1);
    // 10 + 19 = 29 running frames, one short of the wait. The next frame is number 10 + 600 + 20 =
    // 630.
    RunFrames(19);
    EXPECT_TRUE(Notes().empty());
    RunFrames(1);  // 30 frames of running time in all
    EXPECT_THAT(Notes(), ElementsAre("P.half@630"));
}

TEST_F(RoutineTest, ScaledClockStretchesWaits) {
    // Frames needed for a one-second wait, and fixed steps in 60 frames, per time scale.
    struct Case {
        float scale;
        int framesForOneSecond;
        int fixedStepsIn60Frames;
    };
    // A frame advances scaled time by scale/60 s. At 0.5, one second takes 120 frames, and 60
    // frames hold 0.5 s, or 25 fixed steps of 0.02 s.
    for (const Case c : {Case{1.0f, 60, 50}, Case{0.5f, 120, 25}, Case{2.0f, 30, 100}}) {
        SCOPED_TRACE(c.scale);
        log.clear();
        engine::Time::SetTimeScale(c.scale);
        auto& p = MakeProbe("P");
        RunFrames(1);
        // The frame count runs on from case to case, so the expected frame is taken relative to
        // this one.
        const int64_t start = engine::Time::frameCount();
        p.StartCoroutine(WaitThenNote(&p, 1.0, "done"));
        // Longer than the slowest case, which needs 120 frames.
        RunFrames(200);
        EXPECT_THAT(Notes(), ElementsAre("P.done@" + std::to_string(start + c.framesForOneSecond)));
        // Over whole seconds the fixed steps come out exact: 50 per scaled second.
        const int fixedMark = p.fixedUpdates;
        // 360 frames make 6, 3 or 12 scaled seconds for the three cases, so 300, 150 or 600 steps
        // are expected. With whole seconds it does not matter how far the clock was into a step
        // when counting began.
        RunFrames(60 * 6);
        EXPECT_EQ(p.fixedUpdates - fixedMark, c.fixedStepsIn60Frames * 6);
        engine::Destroy(p.gameObject());
        RunFrames(1);
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(RoutineTest, StopCoroutineByNameEndsOnlyThoseOfThatNameOnThatBehaviour) {
    auto& a = MakeProbe("A");
    auto& b = MakeProbe("B");
    a.StartCoroutine("Blink", NoteEveryFrame(&a, "blink1"));
    a.StartCoroutine("Blink", NoteEveryFrame(&a, "blink2"));
    a.StartCoroutine("Hum", NoteEveryFrame(&a, "hum"));
    b.StartCoroutine("Blink", NoteEveryFrame(&b, "blink"));
    // Drops the notes the four routines made when they were started, leaving those of the coming
    // frame.
    log.clear();

    // Ends both "Blink" routines of A. B's routine of the same name belongs to another behaviour
    // and keeps going.
    a.StopCoroutine("Blink");
    RunFrames(1);
    EXPECT_THAT(Notes(), ElementsAre("A.hum", "B.blink"));
}

TEST_F(RoutineTest, RunWaitsForTheChildAndResumesInTheFrameTheChildEnds) {
    auto& p = MakeProbe("P");
    struct R {
        static engine::Routine Parent(Probe* probe) {
            probe->Note("parent-begin");
            // The child starts inside this expression at frame 1 and is due one second later, at
            // frame 61. The parent resumes in that same frame, not in the one after.
            co_await engine::Run(WaitThenNote(probe, 1.0, "child-end"));
            probe->Note("parent-after@" + std::to_string(engine::Time::frameCount()));
            co_await engine::Run(Instant(probe));  // a child that ends at once: no wait at all
            probe->Note("parent-end@" + std::to_string(engine::Time::frameCount()));
        }
        static engine::Routine Instant(Probe* probe) {
            probe->Note("instant");
            co_return;
        }
    };
    RunFrames(1);
    p.StartCoroutine("Parent", R::Parent(&p));
    RunFrames(70);
    EXPECT_THAT(Notes(), ElementsAre("P.parent-begin", "P.child-end@61", "P.parent-after@61",
                                     "P.instant", "P.parent-end@61"));
}

TEST_F(RoutineTest, StoppingTheWaitingParentLeavesTheChildRunning) {
    auto& p = MakeProbe("P");
    struct R {
        static engine::Routine Parent(Probe* probe) {
            // The child loops forever, so the parent can't pass this wait. Stopping the parent
            // ends the waiting side, and the child goes on noting once per frame.
            co_await engine::Run(NoteEveryFrame(probe, "child"));
            probe->Note("parent-resumed");
        }
    };
    p.StartCoroutine("Parent", R::Parent(&p));
    p.StopCoroutine("Parent");
    log.clear();
    RunFrames(2);
    EXPECT_THAT(Notes(), ElementsAre("P.child", "P.child"));
}

TEST_F(RoutineTest, DeactivationEndsRoutinesOfTheObjectAndItsChildren) {
    auto& parent = MakeProbe("Parent");
    auto& child = MakeProbe("Child", &parent.transform());
    auto& other = MakeProbe("Other");
    parent.StartCoroutine(NoteEveryFrame(&parent, "tick"));
    child.StartCoroutine(NoteEveryFrame(&child, "tick"));
    other.StartCoroutine(NoteEveryFrame(&other, "tick"));
    log.clear();

    // The child's own active flag is not touched. Its routine ends because its parent, and with it
    // the whole subtree, became inactive.
    parent.gameObject().SetActive(false);
    RunFrames(1);
    parent.gameObject().SetActive(true);  // re-activation does not bring them back
    RunFrames(1);
    EXPECT_THAT(Notes(), ElementsAre("Other.tick", "Other.tick"));
    // The one left is Other's. The two ended routines are gone from the scheduler, not merely
    // paused.
    EXPECT_EQ(world().scheduler().activeCount(), 1u);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    auto& p = MakeProbe("P");
    p.StartCoroutine(NoteEveryFrame(&p, "tick"));
    // Unlike deactivating the object, disabling the component stops its frame callbacks but leaves
    // its routines with the scheduler.
    p.SetEnabled(false);
    log.clear();
    RunFrames(2);
    EXPECT_THAT(Notes(), ElementsAre("P.tick", "P.tick"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndStartsNothing) {
    auto& p = MakeProbe("Sleeper");
    p.gameObject().SetActive(false);
    // The returned 0 means that nothing was started. NoteEveryFrame notes before its first wait,
    // so the empty notes below prove that its body was not entered at all.
    EXPECT_EQ(p.StartCoroutine("Nap", NoteEveryFrame(&p, "tick")), 0u);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(Logged("warning", {"Nap", "Sleeper", "inactive"}));
}

TEST_F(RoutineTest, RoutineThatSwitchesItsOwnObjectOffRunsToItsNextWaitAndEnds) {
    auto& p = MakeProbe("P");
    struct R {
        static engine::Routine SelfOff(Probe* probe) {
            co_await engine::NextFrame();
            // The routine is running when its object goes inactive, and a coroutine can be
            // destroyed only while suspended. So this step finishes, and the routine ends at the
            // next wait.
            probe->gameObject().SetActive(false);
            probe->Note("rest-of-step");
            co_await engine::NextFrame();
            probe->Note("never");
        }
    };
    p.StartCoroutine(R::SelfOff(&p));
    RunFrames(3);
    EXPECT_THAT(Notes(), ElementsAre("P.rest-of-step"));
    EXPECT_EQ(world().scheduler().activeCount(), 0u);
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndTimersDueTogetherRunInStartOrder) {
    auto& a = MakeProbe("A");
    auto& b = MakeProbe("B");
    // All three waits begin at time 0 and fall due at frame 30. Starting them as B, A, B shows
    // that they resume in start order and are not grouped by behaviour.
    b.StartCoroutine(WaitThenNote(&b, 0.5, "first"));
    a.StartCoroutine(WaitThenNote(&a, 0.5, "second"));
    b.StartCoroutine(WaitThenNote(&b, 0.5, "third"));
    auto& doomed = MakeProbe("Doomed");
    doomed.StartCoroutine(NoteEveryFrame(&doomed, "tick"));
    // Destruction comes at the end of the frame, after routines have run. Doomed therefore ticks
    // twice: once when started and once in frame 1.
    engine::Destroy(doomed.gameObject());
    RunFrames(40);
    EXPECT_THAT(Notes(), ElementsAre("Doomed.tick", "Doomed.tick", "B.first@30", "A.second@30",
                                     "B.third@30"));
}

}  // namespace
