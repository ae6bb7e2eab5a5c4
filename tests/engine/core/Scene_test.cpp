// Scene loads at the end of the frame, asynchronous loads, objects kept across loads, and the
// static-instance rule that long-lived managers follow.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using coretest::Probe;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// Registers three small scenes and boots the first, so each test begins in scene 0 with Root0
// already started and an empty log. A build line in the log marks the moment when a scene's
// builder ran.
class SceneTest : public support::EngineFixture {
  protected:
    std::vector<std::string> log;
    void SetUp() override {
        support::EngineFixture::SetUp();
        // The builders run later, at boot or load, so they capture i by value; a reference to the
        // loop variable would dangle by then.
        for (int i = 0; i < 3; ++i)
            engine::SceneManager::Register(i, "Scene" + std::to_string(i), [this, i] {
                log.push_back("build" + std::to_string(i));
                engine::CreateGameObject("Root" + std::to_string(i))
                    .AddComponent<Probe>(log, "root" + std::to_string(i));
            });
        engine().Boot(0);
        // Gets Root0's Start out of the way, so that it doesn't turn up in the first frame a test
        // looks at.
        RunFrames(1);
        log.clear();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping empties the vector without replacing the object, so the probes can go on
        // writing to the same log.
        out.swap(log);
        return out;
    }
};

TEST_F(SceneTest, LoadTakesEffectAtTheEndOfTheFrameDisablingEverythingBeforeDestroying) {
    auto& other = engine::CreateGameObject("Other").AddComponent<Probe>(log, "other");
    auto& kept = engine::CreateGameObject("Kept").AddComponent<Probe>(log, "kept");
    engine::DontDestroyOnLoad(kept.gameObject());
    // The plain reference dangles once the load destroys the component. The Ref turns false
    // instead, which makes it possible to ask afterwards.
    engine::Ref<Probe> otherRef(&other);
    RunFrames(1);
    Take();

    // Starts at a value that is neither the old scene nor the new one, so the check also fails if
    // the callback did not run.
    int sceneSeenInUpdate = -2;
    other.onUpdate = [&](Probe&) {
        engine::SceneManager::LoadScene(1);
        sceneSeenInUpdate = engine::SceneManager::activeSceneIndex();
    };
    other.onLateUpdate = [](Probe& self) { self.Note("still-here"); };
    RunFrames(1);
    EXPECT_EQ(sceneSeenInUpdate, 0);  // nothing changes in the middle of the frame
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    // Both scene objects are disabled before either is destroyed, and the new scene is built after
    // that. Kept gets neither call, and root1.Start is absent because it waits for the next frame.
    EXPECT_THAT(Take(),
                ElementsAre("root0.Update", "other.Update", "kept.Update", "root0.LateUpdate",
                            "other.LateUpdate", "other.still-here", "kept.LateUpdate",
                            "root0.OnDisable", "other.OnDisable", "root0.OnDestroy",
                            "other.OnDestroy", "build1", "root1.Awake", "root1.OnEnable"));
    EXPECT_FALSE(otherRef);
    EXPECT_NE(world().Find("Kept"), nullptr);
    EXPECT_EQ(world().Find("Root0", true), nullptr);
    // The load happens at the end of the frame, after the clock has advanced, so the new level's
    // age is still zero. Total time does not restart.
    EXPECT_DOUBLE_EQ(engine::Time::timeSinceLevelLoad(), 0.0);
    EXPECT_GT(engine::Time::time(), 0.0);
    EXPECT_THAT(events().back(), ::testing::HasSubstr(R"("ev":"scene","index":1)"));
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameAndKeepsKeptObjects) {
    auto& kept = engine::CreateGameObject("Manager").AddComponent<Probe>(log, "manager");
    engine::DontDestroyOnLoad(kept.gameObject());
    auto op = engine::SceneManager::LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    // The request alone changes nothing, and one frame is not enough either: scene 0 is still
    // active here, and the load completes in the second frame.
    RunFrames(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 0);
    RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 2);
    EXPECT_NE(world().Find("Manager"), nullptr);
    EXPECT_NE(world().Find("Root2"), nullptr);
    EXPECT_EQ(world().Find("Root0", true), nullptr);
}

TEST_F(SceneTest, KeepingAChildKeepsItsRootWithAWarning) {
    auto& root = engine::CreateGameObject("Holder");
    auto& child = engine::CreateGameObject("Held", &root.transform());
    // A child can't outlive its parent object, so the call marks the root, and the whole hierarchy
    // stays. The warning names both objects.
    engine::DontDestroyOnLoad(child);
    EXPECT_TRUE(Logged("warning", {"Holder", "Held"}));
    engine::SceneManager::LoadScene(1);
    RunFrames(1);
    EXPECT_NE(world().Find("Held"), nullptr);
    // Using this reference after the load is valid only because the object was kept.
    EXPECT_TRUE(child.keptAcrossLoads());
}

TEST_F(SceneTest, LoadingAnUnknownSceneIsAnErrorAndChangesNothing) {
    engine::SceneManager::LoadScene(7);
    // An unknown index still yields an operation object, but one that is not done after three
    // frames, while a good load takes two. Code that waits on isDone would keep waiting.
    auto op = engine::SceneManager::LoadSceneAsync(9);
    RunFrames(3);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 0);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(Logged("error", {"7"}));
    EXPECT_TRUE(Logged("error", {"9"}));
    EXPECT_NE(world().Find("Root0"), nullptr);
}

TEST_F(SceneTest, KeptObjectRoutinesSurviveALoad) {
    auto& kept = engine::CreateGameObject("Keeper").AddComponent<Probe>(log, "keeper");
    engine::DontDestroyOnLoad(kept.gameObject());
    struct R {
        static engine::Routine Later(Probe* p) {
            co_await engine::WaitForSeconds(0.5);
            p->Note("fired");
        }
    };
    kept.StartCoroutine(R::Later(&kept));
    // The load falls at the end of frame 1, in the middle of the half-second wait, which is due at
    // frame 30 and within the 40 frames run.
    engine::SceneManager::LoadScene(1);
    RunFrames(40);
    // The log also holds lifecycle and build lines, so the check asks just for the presence of the
    // note.
    EXPECT_THAT(log, IsSupersetOf({"keeper.fired"}));
}

// The static-instance rule: a manager registers itself when no live instance is registered;
// a later duplicate destroys itself; an instance destroyed with its scene counts as absent.
class Manager : public engine::Script {
  public:
    // A Ref rather than a raw pointer, so that a manager destroyed with its scene tests as false
    // and the next one can register. Being static, it carries over from test to test, and each
    // test that uses it resets it first.
    static inline engine::Ref<Manager> instance;
    static inline int duplicatesRemoved = 0;
    void Awake() override {
        // The comparison with this lets an instance that is already registered pass without
        // destroying itself.
        if (instance && instance.get() != this) {
            ++duplicatesRemoved;
            // The object lives on until the end of the frame, so the return is needed to keep the
            // duplicate from taking over the registration.
            engine::Destroy(gameObject());
            return;
        }
        instance = this;
    }
};

TEST_F(SceneTest, StaticInstanceIsLiveUntilItsSceneObjectIsDestroyed) {
    Manager::instance = nullptr;
    Manager::duplicatesRemoved = 0;
    auto& first = engine::CreateGameObject("SoundManager").AddComponent<Manager>();
    EXPECT_EQ(Manager::instance.get(), &first);
    // The duplicate counts and marks itself inside AddComponent, where Awake runs. The frame below
    // then removes its object.
    engine::CreateGameObject("SoundManager").AddComponent<Manager>();
    EXPECT_EQ(Manager::instance.get(), &first);
    RunFrames(1);
    EXPECT_EQ(Manager::duplicatesRemoved, 1);
    EXPECT_EQ(world().objectCount(), 2u);  // Root0 and the first manager

    // The scene goes, and with it the registered instance: the next one registers anew.
    engine::SceneManager::LoadScene(1);
    RunFrames(1);
    EXPECT_FALSE(Manager::instance);
    auto& second = engine::CreateGameObject("SoundManager").AddComponent<Manager>();
    EXPECT_EQ(Manager::instance.get(), &second);
    // Still 1: the second manager found no live instance, so it registered and did not count as a
    // duplicate.
    EXPECT_EQ(Manager::duplicatesRemoved, 1);
}

TEST_F(SceneTest, KeptStaticInstanceDestroysDuplicatesFromLaterScenes) {
    Manager::instance = nullptr;
    Manager::duplicatesRemoved = 0;
    auto& keeper = engine::CreateGameObject("GameManager").AddComponent<Manager>();
    engine::DontDestroyOnLoad(keeper.gameObject());
    // Takes the place of the scene 1 builder from SetUp. The new one makes a manager and no root
    // object, which is why one object is left at the end.
    engine::SceneManager::Register(
        1, "Scene1", [] { engine::CreateGameObject("GameManager").AddComponent<Manager>(); });
    for (int i = 0; i < 3; ++i) {
        engine::SceneManager::LoadScene(1);
        // The first frame ends with the load, whose manager finds the keeper registered and marks
        // itself for destruction. By the end of the second frame it is gone, so three loads remove
        // three duplicates.
        RunFrames(2);
    }
    EXPECT_EQ(Manager::instance.get(), &keeper);
    EXPECT_EQ(Manager::duplicatesRemoved, 3);
    EXPECT_EQ(world().objectCount(), 1u);
}

}  // namespace
