// An exception escaping a component callback or a routine step is logged as an error naming
// the object and the component, the rest of that callback is skipped, and the frame goes on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using coretest::Probe;
using ::testing::ElementsAre;

// A probe that throws from one chosen hook. Each override calls the Probe version first, so the
// call is logged and counted before the exception leaves the hook, and the tests can count calls
// that failed.
class Faulty : public Probe {
  public:
    using Probe::Probe;
    std::string throwIn;  // hook name
    void Start() override {
        Probe::Start();
        Maybe("Start");
    }
    void Update() override {
        Probe::Update();
        Maybe("Update");
        // Reached only when Maybe returns, so this line in the log tells a finished Update from
        // one cut short.
        Note("rest-of-update");
    }
    void LateUpdate() override {
        Probe::LateUpdate();
        Maybe("LateUpdate");
    }

  private:
    // The exception text repeats the hook name, as in "broken in Update", so the logged error can
    // be matched to the hook that threw it.
    void Maybe(const char* hook) {
        if (throwIn == hook) throw std::runtime_error(std::string("broken in ") + hook);
    }
};

class ExceptionTest : public support::EngineFixture {
  protected:
    std::vector<std::string> log;
};

TEST_F(ExceptionTest, ThrowingHookIsLoggedWithObjectAndComponentAndTheFrameGoesOn) {
    // The loop variable is a std::string, not a const char*, because the expectations below join
    // it to literals with +.
    for (const std::string hook : {"Start", "Update", "LateUpdate"}) {
        SCOPED_TRACE(hook);
        ClearEvents();
        // Lines left from the previous round would spoil the count below: the "Start" round leaves
        // two "faulty.rest-of-update" lines, while the "Update" round expects none.
        log.clear();
        auto& faulty = engine::CreateGameObject("Lantern").AddComponent<Faulty>(log, "faulty");
        // Setting this after AddComponent is early enough: Awake and OnEnable run inside
        // AddComponent, but Start waits for the next frame.
        faulty.throwIn = hook;
        auto& after = engine::CreateGameObject("After").AddComponent<Probe>(log, "after");
        RunFrames(2);
        EXPECT_EQ(after.updates, 2);   // later components still run
        EXPECT_EQ(faulty.updates, 2);  // and so does the faulty one, next frame
        EXPECT_TRUE(Logged("error", {"Lantern", "Faulty", hook, "broken in " + hook}));
        // The rest of a throwing Update never runs.
        EXPECT_EQ(std::count(log.begin(), log.end(), "faulty.rest-of-update"),
                  hook == "Update" ? 0 : 2);
        // Destroy takes effect at the end of a frame, hence the extra frame. A Faulty left alive
        // would keep adding its lines to the shared log in the next round.
        engine::Destroy(faulty.gameObject());
        engine::Destroy(after.gameObject());
        RunFrames(1);
    }
}

TEST_F(ExceptionTest, ThrowingRoutineStepIsLoggedAndEndsOnlyThatRoutine) {
    auto& p = engine::CreateGameObject("Clock").AddComponent<Probe>(log, "clock");
    struct R {
        static engine::Routine Breaks(Probe* probe) {
            // The wait moves the throw out of StartCoroutine, which runs a routine up to its first
            // wait, and into a step resumed by the scheduler.
            co_await engine::NextFrame();
            probe->Note("before-throw");
            throw std::runtime_error("gear slipped");
        }
        static engine::Routine Ticks(Probe* probe) {
            for (;;) {
                co_await engine::NextFrame();
                probe->Note("tick");
            }
        }
    };
    p.StartCoroutine("Chime", R::Breaks(&p));
    p.StartCoroutine("Ticks", R::Ticks(&p));
    // Frame 1 resumes both routines and "Chime" throws there. "Ticks" goes on through frames 1, 2
    // and 3, which gives three ticks and leaves one active routine.
    RunFrames(3);
    EXPECT_TRUE(Logged("error", {"Clock", "Probe", "Chime", "gear slipped"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "clock.tick"), 3);
    EXPECT_EQ(world().scheduler().activeCount(), 1u);
}

TEST_F(ExceptionTest, ThrowingWaitUntilConditionEndsItsRoutineWithOneError) {
    auto& p = engine::CreateGameObject("Gate").AddComponent<Probe>(log, "gate");
    struct R {
        static engine::Routine Watch(Probe* probe) {
            // The return type is spelled out because a body that only throws would be deduced as
            // void, which can't serve as a condition.
            co_await engine::WaitUntil([]() -> bool { throw std::runtime_error("no player"); });
            probe->Note("never");
        }
    };
    p.StartCoroutine("WaitForPlayer", R::Watch(&p));
    // Five frames, not one, to show that the failed condition is dropped: testing it again in each
    // frame would log more than one error.
    RunFrames(5);
    EXPECT_EQ(LogMessages("error").size(), 1u);
    EXPECT_TRUE(Logged("error", {"Gate", "Probe", "WaitForPlayer", "no player"}));
    EXPECT_EQ(world().scheduler().activeCount(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "gate.never"), 0);
}

TEST_F(ExceptionTest, ThrowingAwakeDuringInstantiateStillWakesTheRest) {
    class BadAwake : public engine::Script {
      public:
        void Awake() override { throw std::logic_error("no key set"); }
    };
    auto t = engine::MakeTemplate("Chest", [this](engine::GameObject& root) {
        root.AddComponent<BadAwake>();
        engine::CreateGameObject("Lock", &root.transform()).AddComponent<Probe>(log, "lock");
    });
    engine::Instantiate(*t);
    // BadAwake is no Probe and logs nothing here, so these two lines come from the child alone,
    // woken after its parent's Awake had thrown.
    EXPECT_THAT(log, ElementsAre("lock.Awake", "lock.OnEnable"));
    EXPECT_TRUE(Logged("error", {"Chest", "BadAwake", "Awake", "no key set"}));
    RunFrames(1);
}

}  // namespace
