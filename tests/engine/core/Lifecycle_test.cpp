// Order of lifecycle callbacks: within a frame, for objects made by a template, for objects
// created in the middle of a frame, and across activation and enabling.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using coretest::Probe;
using ::testing::ElementsAre;

class LifecycleTest : public support::EngineFixture {
  protected:
    std::vector<std::string> log;

    // Takes the log so far and starts a new one.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

TEST_F(LifecycleTest, TemplateWakesWholeHierarchyDuringInstantiateAfterTheBuild) {
    // The builder wires a reference from the root's script to the child's; Awake must see it.
    Probe* seenInAwake = nullptr;
    auto t = engine::MakeTemplate("Crate", [&](engine::GameObject& root) {
        auto& rootProbe = root.AddComponent<Probe>(log, "root");
        auto& child = engine::CreateGameObject("Lid", &root.transform());
        auto& childProbe = child.AddComponent<Probe>(log, "child");
        rootProbe.onAwake = [&childProbe, &seenInAwake](Probe&) { seenInAwake = &childProbe; };
        log.push_back("built");
    });

    engine::GameObject& copy = engine::Instantiate(*t);
    EXPECT_EQ(copy.name(), "Crate");
    EXPECT_THAT(Take(), ElementsAre("built", "root.Awake", "root.OnEnable", "child.Awake",
                                    "child.OnEnable"));
    EXPECT_NE(seenInAwake, nullptr);

    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("root.Start", "child.Start", "root.Update", "child.Update",
                                    "root.LateUpdate", "child.LateUpdate"));
    RunFrames(1);
    EXPECT_THAT(Take(),
                ElementsAre("root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate"));
}

TEST_F(LifecycleTest, FrameRunsFixedStepsThenUpdateThenRoutinesThenLateUpdateThenDestruction) {
    auto& obj = engine::CreateGameObject("Ticker");
    auto& p = obj.AddComponent<Probe>(log, "p");
    p.logFixedUpdate = true;
    struct R {
        static engine::Routine Loop(Probe* probe) {
            for (;;) {
                co_await engine::NextFrame();
                probe->Note("routine");
            }
        }
    };
    p.onStart = [](Probe& self) { self.StartCoroutine("Loop", R::Loop(&self)); };
    RunFrames(1);  // frame 1: 1/60 s, no fixed step is due yet
    Take();
    RunFrames(1);  // frame 2: 2/60 s, one fixed step of 0.02 s is due
    EXPECT_THAT(Take(), ElementsAre("p.FixedUpdate", "p.Update", "p.routine", "p.LateUpdate"));

    p.onLateUpdate = [](Probe& self) { engine::Destroy(self.gameObject()); };
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("p.FixedUpdate", "p.Update", "p.routine", "p.LateUpdate",
                                    "p.OnDisable", "p.OnDestroy"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsOnTheNextFrame) {
    auto& spawner = engine::CreateGameObject("Spawner").AddComponent<Probe>(log, "spawner");
    RunFrames(1);
    Take();

    spawner.onUpdate = [this](Probe& self) {
        auto& made = engine::CreateGameObject("Made");
        made.AddComponent<Probe>(log, "made");  // Awake and OnEnable run here, inside Update
        self.Note("after-create");
        self.onUpdate = nullptr;
    };
    const int64_t frame = engine::Time::frameCount() + 1;
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("spawner.Update", "made.Awake", "made.OnEnable",
                                    "spawner.after-create", "spawner.LateUpdate"));
    EXPECT_EQ(engine::Time::frameCount(), frame);

    RunFrames(1);  // Start comes first in the next frame, before its first Update
    EXPECT_THAT(Take(), ElementsAre("made.Start", "spawner.Update", "made.Update",
                                    "spawner.LateUpdate", "made.LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedInAFixedStepStartsBeforeThatFramesUpdate) {
    auto& spawner = engine::CreateGameObject("Spawner").AddComponent<Probe>(log, "spawner");
    RunFrames(1);
    Take();
    spawner.onFixedUpdate = [this](Probe& self) {
        engine::CreateGameObject("Made").AddComponent<Probe>(log, "made");
        self.onFixedUpdate = nullptr;
    };
    RunFrames(1);  // frame 2 has a fixed step
    EXPECT_THAT(Take(), ElementsAre("made.Awake", "made.OnEnable", "made.Start", "spawner.Update",
                                    "made.Update", "spawner.LateUpdate", "made.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivationAndReEnablesEveryTime) {
    auto& obj = engine::CreateGameObject("Door");
    obj.SetActive(false);
    auto& p = obj.AddComponent<Probe>(log, "door");
    RunFrames(2);
    EXPECT_TRUE(Take().empty());  // nothing at all until it is active

    obj.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("door.Awake", "door.OnEnable"));
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("door.Start", "door.Update", "door.LateUpdate"));

    obj.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("door.OnDisable"));
    RunFrames(1);
    EXPECT_TRUE(Take().empty());
    obj.SetActive(true);  // Awake and Start ran once and never again
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("door.OnEnable", "door.Update", "door.LateUpdate"));
    EXPECT_EQ(p.updates, 2);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeOnce) {
    auto& parent = engine::CreateGameObject("Parent");
    auto& child = engine::CreateGameObject("Child", &parent.transform());
    auto& grandchild = engine::CreateGameObject("Grandchild", &child.transform());
    parent.AddComponent<Probe>(log, "parent");
    child.AddComponent<Probe>(log, "child");
    grandchild.AddComponent<Probe>(log, "grandchild");
    grandchild.SetActive(false);  // already off: gets no second OnDisable
    Take();

    parent.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("parent.OnDisable", "child.OnDisable"));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);  // the grandchild stays off by its own flag
    EXPECT_THAT(Take(), ElementsAre("parent.OnEnable", "child.OnEnable"));
    grandchild.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("grandchild.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallsAndStartsWhenFirstEnabled) {
    auto& obj = engine::CreateGameObject("Lamp");
    auto& p = obj.AddComponent<Probe>(log, "lamp");
    p.SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("lamp.Awake", "lamp.OnEnable", "lamp.OnDisable"));
    RunFrames(2);
    EXPECT_TRUE(Take().empty());

    p.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("lamp.OnEnable"));
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("lamp.Start", "lamp.Update", "lamp.LateUpdate"));
}

// Awake that switches its own object off and on again (a common "reset" in authored content).
class Blinker : public Probe {
  public:
    using Probe::Probe;
    void Awake() override {
        Probe::Awake();
        gameObject().SetActive(false);
        gameObject().SetActive(true);
    }
};

TEST_F(LifecycleTest, ReactivationInsideAwakeDoesNotWakeTwice) {
    engine::CreateGameObject("Blinker").AddComponent<Blinker>(log, "b");
    RunFrames(1);
    EXPECT_THAT(Take(),
                ElementsAre("b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"));
}

}  // namespace
