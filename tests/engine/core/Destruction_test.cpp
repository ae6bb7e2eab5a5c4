// Destruction at the end of the frame, after a delay, with children, and what Ref<T> reads
// afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using coretest::Probe;
using ::testing::ElementsAre;

class DestructionTest : public support::EngineFixture {
  protected:
    // The probes of a test share this one list, so its order is the order of calls across objects,
    // not just within one.
    std::vector<std::string> log;
    Probe& MakeProbe(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::CreateGameObject(name, parent).AddComponent<Probe>(log, name);
    }
    // Swapping empties the list but leaves it in place, so probes that were handed it go on
    // writing to it. Each call returns just what was noted since the last one.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

TEST_F(DestructionTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& victim = MakeProbe("Victim");
    auto& watcher = MakeProbe("Watcher");
    // One handle is to the object and one to its component, since both must turn empty when the
    // object goes.
    engine::Ref<engine::GameObject> ref(&victim.gameObject());
    engine::Ref<Probe> probeRef(&victim);
    // The first frame brings the start-up calls, and taking them away leaves only the calls of the
    // frame under test.
    RunFrames(1);
    Take();

    // Destroyed in Update by an earlier component: the victim still gets this frame's calls,
    // and the reference still reads until the frame ends.
    bool seenDuringFrame = false;
    // The watcher reads the handle in LateUpdate, which comes after the victim's Update has asked
    // for the destruction in the same frame.
    watcher.onLateUpdate = [&](Probe&) { seenDuringFrame = static_cast<bool>(ref); };
    victim.onUpdate = [](Probe& self) { engine::Destroy(self.gameObject()); };
    RunFrames(1);
    EXPECT_TRUE(seenDuringFrame);
    // The victim's OnDisable and OnDestroy come after the watcher's LateUpdate, so the removal
    // waits for the whole frame and not just for the victim's own calls.
    EXPECT_THAT(Take(), ElementsAre("Victim.Update", "Watcher.Update", "Victim.LateUpdate",
                                    "Watcher.LateUpdate", "Victim.OnDisable", "Victim.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    // Nobody assigned null to the handle: it compares equal to null because its target is gone.
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(world().Find("Victim", true), nullptr);
}

TEST_F(DestructionTest, DestroyingAParentDestroysItsChildrenDisablingAllFirst) {
    auto& parent = MakeProbe("Parent");
    auto& child = MakeProbe("Child", &parent.transform());
    auto& grandchild = MakeProbe("Grandchild", &child.transform());
    engine::Ref<engine::GameObject> childRef(&child.gameObject());
    engine::Ref<Probe> grandchildRef(&grandchild);
    RunFrames(1);
    Take();

    // The call is made between frames, yet the next frame still runs in full for the three objects
    // before they are removed.
    engine::Destroy(parent.gameObject());
    RunFrames(1);
    // OnDisable goes through the whole tree, parent first, before the first OnDestroy. A hook that
    // ran the pair object by object would see its children still enabled when the parent's
    // OnDestroy comes.
    EXPECT_THAT(Take(),
                ElementsAre("Parent.Update", "Child.Update", "Grandchild.Update",
                            "Parent.LateUpdate", "Child.LateUpdate", "Grandchild.LateUpdate",
                            "Parent.OnDisable", "Child.OnDisable", "Grandchild.OnDisable",
                            "Parent.OnDestroy", "Child.OnDestroy", "Grandchild.OnDestroy"));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandchildRef);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(DestructionTest, ObjectsGoingThisFrameAreNoLongerFoundByName) {
    auto& parent = MakeProbe("Cupboard");
    MakeProbe("Drawer", &parent.transform());
    // No frame is run after this call: the name lookup must skip marked objects at once, although
    // handles to them still read until the frame ends.
    engine::Destroy(parent.gameObject());
    EXPECT_EQ(world().Find("Cupboard", true), nullptr);
    EXPECT_EQ(world().Find("Drawer", true), nullptr);  // goes with its parent
}

TEST_F(DestructionTest, DestroyingAChildLeavesTheParent) {
    auto& parent = MakeProbe("Parent");
    auto& a = MakeProbe("A", &parent.transform());
    MakeProbe("B", &parent.transform());
    engine::Destroy(a.gameObject());
    RunFrames(1);
    // B moves from index 1 to index 0 when A goes. The count is asserted first because the next
    // line follows the pointer to that child.
    ASSERT_EQ(parent.transform().childCount(), 1);
    EXPECT_EQ(parent.transform().GetChild(0)->gameObject().name(), "B");
}

TEST_F(DestructionTest, DestroyWithDelayWaitsOnTheScaledClock) {
    auto& p = MakeProbe("Fuse");
    engine::Ref<engine::GameObject> ref(&p.gameObject());
    engine::Destroy(p.gameObject(), 0.5);
    // The delay of 0.5 s is 30 frames of 1/60 s, so after 29 of them the object must still be
    // there.
    RunFrames(29);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(0);
    // At a time scale of 0 these 100 frames add nothing to the game clock, and the one frame still
    // owed stays owed.
    RunFrames(100);
    EXPECT_TRUE(ref);  // a frozen clock holds the fuse
    engine::Time::SetTimeScale(1);
    RunFrames(1);  // 0.5 s of game time since the call
    EXPECT_FALSE(ref);
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsObjectAndEndsItsRoutines) {
    auto& obj = engine::CreateGameObject("Holder");
    auto& keep = obj.AddComponent<Probe>(log, "keep");
    auto& drop = obj.AddComponent<Probe>(log, "drop");
    struct R {
        // The probe comes in as a parameter, which the coroutine keeps for itself across its
        // waits. The loop has no end of its own, so the routine stops only when its component
        // does.
        static engine::Routine Tick(Probe* p) {
            for (;;) {
                co_await engine::NextFrame();
                p->Note("tick");
            }
        }
    };
    drop.StartCoroutine(R::Tick(&drop));
    engine::Ref<Probe> dropRef(&drop);
    RunFrames(1);
    Take();
    // A component marked for destruction gets no more frame calls; its routines end with it.
    engine::Destroy(&drop);
    EXPECT_EQ(obj.GetComponent<Probe>(), &keep);
    RunFrames(2);
    EXPECT_FALSE(dropRef);
    // The two frames differ. In the first, drop gets no Update or LateUpdate but its routine still
    // ticks once between those of keep, and then it is removed. In the second only keep is left.
    EXPECT_THAT(Take(), ElementsAre("keep.Update", "drop.tick", "keep.LateUpdate", "drop.OnDisable",
                                    "drop.OnDestroy", "keep.Update", "keep.LateUpdate"));
}

TEST_F(DestructionTest, OnDestroyMayDestroyMoreInTheSameFlush) {
    auto& first = MakeProbe("First");
    auto& second = MakeProbe("Second");
    engine::Ref<Probe> secondRef(&second);
    RunFrames(1);
    Take();
    // The second object is marked while the first is already being removed, after that frame's
    // updates are over.
    first.onDestroy = [&second](Probe&) { engine::Destroy(second.gameObject()); };
    engine::Destroy(first.gameObject());
    RunFrames(1);
    EXPECT_FALSE(secondRef);
    // Second.OnDisable follows First.OnDestroy because the second object joins the removal only
    // from that hook. Both are gone after a single frame.
    EXPECT_THAT(Take(), ElementsAre("First.Update", "Second.Update", "First.LateUpdate",
                                    "Second.LateUpdate", "First.OnDisable", "First.OnDestroy",
                                    "Second.OnDisable", "Second.OnDestroy"));
}

TEST_F(DestructionTest, ObjectsMadeByADestroyHookUnderTheDoomedTreeGoWithIt) {
    auto& parent = MakeProbe("Parent");
    // The hook adds a child while its parent is on the way out, after the tree was marked. A count
    // of zero below shows that the newcomer is not left behind without a parent.
    parent.onDisable = [](Probe& self) {
        engine::CreateGameObject("Latecomer", &self.transform());
    };
    engine::Destroy(parent.gameObject());
    RunFrames(1);
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(DestructionTest, ReferenceNeverReachesALaterObjectInTheSameSlot) {
    engine::Ref<engine::GameObject> old(&engine::CreateGameObject("Old"));
    engine::Destroy(old.get());
    RunFrames(1);
    // Freed slots are reused: the new tenants must not answer the old handle.
    for (int i = 0; i < 16; ++i) engine::CreateGameObject("New" + std::to_string(i));
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
}

TEST_F(DestructionTest, TemplateCopiesAreIndependentAndDestroyCleanly) {
    // The builder captures the fixture so that the probes of the copies write to the test's list.
    auto t = engine::MakeTemplate("Pair", [this](engine::GameObject& root) {
        root.AddComponent<Probe>(log, "root");
        engine::CreateGameObject("Part", &root.transform()).AddComponent<Probe>(log, "part");
    });
    auto& a = engine::Instantiate(*t, engine::Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0));
    auto& b = engine::Instantiate(*t);
    EXPECT_EQ(a.transform().position(), engine::Vec3(1, 2, 3));
    engine::Destroy(a);
    RunFrames(1);
    // Two copies of a root and a part make four objects, and destroying one copy leaves two. The
    // template itself is therefore not counted among the world's objects.
    EXPECT_EQ(world().objectCount(), 2u);
    EXPECT_EQ(b.transform().childCount(), 1);
}

}  // namespace
