/*
 * Moves, switches and destroys colliders around trigger volumes and checks which enter, stay and
 * exit callbacks the scripts receive, in what order and on which fixed step. Recorder scripts on
 * the objects write lines into one shared log, and the tests compare that log with the expected
 * lines. The pattern is to place objects, run steps so that the overlaps are noticed, clear the
 * log, change one thing and run again. Callbacks come out of a step, or out of destruction at the
 * end of a frame, so a log read before either is expected to be empty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "support/PhysicsScene.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Vec3;

// Writes every trigger callback it hears into a shared log, as "<self> <kind> <other> @<step>".
struct Recorder : engine::Script {
    // Recorders get a pointer to the same vector, so the log also shows the order of callbacks
    // across different objects.
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    std::vector<std::string>* log;
    // Reads both objects' names during the callback, so it also checks that the other side is
    // still readable then, even while it is being destroyed.
    void Note(const char* kind, Collider& other) {
        log->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name() + " @" +
                       std::to_string(engine::Time::fixedStepCount()));
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

// Builds the step suffix as Note writes it; the two have to stay in the same format or the
// comparisons fail.
std::string At(int64_t step) {
    return " @" + std::to_string(step);
}

// Keeps only the exit lines and cuts off their step suffix: "Volume exit Ball @7" becomes "Volume
// exit Ball". This suits tests where stays may be mixed in or the step number is not fixed.
std::vector<std::string> Exits(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.find(" exit ") != std::string::npos)
            out.push_back(line.substr(0, line.find(" @")));
    return out;
}

class TriggerTest : public ::testing::Test {
  protected:
    // Declared before volume and ball, whose initialisers call it; members are initialised in
    // order of declaration.
    hh::test::PhysicsScene scene;
    std::vector<std::string> log;

    // A static trigger box at the origin and a moving sphere far away, each with a recorder.
    Collider& volume = scene.Box("Volume", Vec3(0), Vec3(2), true, true);
    Collider& ball = scene.Sphere("Ball", Vec3(10, 0, 0), 0.25f);

    void SetUp() override {
        volume.gameObject().AddComponent<Recorder>(&log);
        ball.gameObject().AddComponent<Recorder>(&log);
        // One step with the ball 10 m away settles the starting state as apart, so a later enter
        // is caused by the test's own move.
        scene.RunSteps(1);
    }
    int64_t step() const { return engine::Time::fixedStepCount(); }
    void MoveBall(const Vec3& p) { ball.transform().SetPosition(p); }
};

TEST_F(TriggerTest, EnterOnceStayEveryLaterStepExitOnceToBothObjects) {
    ASSERT_TRUE(log.empty());
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(1);
    // The enter comes on the first step after the move. Three more steps give stays at in + 1 to
    // in + 3, and the exit falls on in + 4.
    const int64_t in = step();
    scene.RunSteps(3);
    MoveBall(Vec3(10, 0, 0));
    scene.RunSteps(1);
    const int64_t out = step();
    scene.RunSteps(3);

    std::vector<std::string> expected = {"Volume enter Ball" + At(in),
                                         "Ball enter Volume" + At(in)};
    // The loop leaves out both ends: the step that enters and the step that exits bring no stay.
    // With two lines per step the whole log has 2 + 6 + 2 = 10 entries, and the three steps after
    // the exit add none.
    for (int64_t s = in + 1; s < out; ++s) {
        expected.push_back("Volume stay Ball" + At(s));
        expected.push_back("Ball stay Volume" + At(s));
    }
    expected.push_back("Volume exit Ball" + At(out));
    expected.push_back("Ball exit Volume" + At(out));
    EXPECT_EQ(log, expected);
}

TEST_F(TriggerTest, BoundingBoxesOverlappingIsNotAnEnter) {
    // A sphere trigger's bounding box reaches into the corner where the ball sits; the shapes
    // themselves are apart.
    engine::ColliderDef d = engine::colliders::Sphere(1.0f);
    d.isTrigger = true;
    d.isStatic = true;
    // Changes the shape of the existing collider, so the recorder on its object stays in place and
    // keeps listening.
    volume.Reshape(d);
    MoveBall(Vec3(0.9f, 0.9f, 0));  // 1.27 m from the middle, radii 1 + 0.25
    scene.RunSteps(3);
    EXPECT_TRUE(log.empty());
    MoveBall(Vec3(0.6f, 0.6f, 0));  // 0.85 m: touching
    scene.RunSteps(1);
    // One enter for each side. Centres 0.85 m apart are well within the 1.25 m at which the two
    // spheres touch.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerTest, AStaticVolumeMovedAnywayFollowsItsObject) {
    // A step visits only what can move; a static one that is moved all the same is followed,
    // moved itself or through its parent.
    volume.transform().SetPosition(Vec3(10, 0, 0));
    scene.RunSteps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Volume enter Ball" + At(step()),
                                             "Ball enter Volume" + At(step())}));
    log.clear();
    GameObject& frame = scene.Object("Frame", Vec3(0));
    // The frame is still at the origin, so parenting leaves the volume at x = 10 around the ball.
    // The step that follows logs stays, which are cleared so that only the effect of moving the
    // parent is left.
    volume.transform().SetParent(&frame.transform());
    scene.RunSteps(1);
    log.clear();
    frame.transform().SetPosition(Vec3(0, 0, 5));  // takes the volume with it, off the ball
    scene.RunSteps(1);
    EXPECT_EQ(Exits(log), (std::vector<std::string>{"Volume exit Ball", "Ball exit Volume"}));
}

TEST_F(TriggerTest, ShapesAreMeasuredAgainWhenEitherIsPlacedOrResized) {
    // Two shapes whose bounding boxes overlap and that stay put are not measured again every
    // step; each placing or resizing of either is.
    engine::ColliderDef d = engine::colliders::Sphere(1.0f);
    d.isTrigger = true;
    d.isStatic = true;
    volume.Reshape(d);
    MoveBall(Vec3(0.9f, 0.9f, 0));  // 1.27 m from the middle, radii 1 + 0.25: apart
    scene.RunSteps(3);
    EXPECT_TRUE(log.empty());
    volume.transform().SetLocalScale(Vec3(1.2f));  // radius 1.2: touching, though nothing moved
    // The radii now sum to 1.2 + 0.25 = 1.45, more than the 1.27 between the centres. An
    // implementation that looked only for changed positions would miss this enter.
    scene.RunSteps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Volume enter Ball" + At(step()),
                                             "Ball enter Volume" + At(step())}));
    log.clear();
    volume.transform().SetLocalRotation(engine::math::FromEuler(Vec3(0, 30, 0)));
    scene.RunSteps(1);  // a sphere turned is the same sphere: it stays
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(Exits(log).empty());
    log.clear();
    // Back to a reach of 1.25, just short of 1.27, so the pair separates although neither centre
    // has moved.
    volume.transform().SetLocalScale(Vec3(1));
    scene.RunSteps(1);
    EXPECT_EQ(Exits(log), (std::vector<std::string>{"Volume exit Ball", "Ball exit Volume"}));
}

TEST_F(TriggerTest, DeactivatedInsideExitsAtTheNextStepAndEntersAgainWhenBack) {
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(2);
    log.clear();

    ball.gameObject().SetActive(false);
    EXPECT_TRUE(log.empty()) << "no callback from inside SetActive";
    scene.RunSteps(1);
    // The ball's own recorder is inactive with it; the volume hears the exit.
    EXPECT_EQ(log, (std::vector<std::string>{"Volume exit Ball" + At(step())}));

    log.clear();
    // An inactive object gets no second exit and no stay, however many steps go by.
    scene.RunSteps(2);
    EXPECT_TRUE(log.empty());
    // It comes back at the same place inside the volume, and that counts as a new enter rather
    // than as a stay carried on.
    ball.gameObject().SetActive(true);
    scene.RunSteps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Volume enter Ball" + At(step()),
                                             "Ball enter Volume" + At(step())}));
}

// Switching a collider off and on between two steps ends the old contact even though the step
// finds it enabled and still inside. Comparing only the state at each step would give a stay here.
TEST_F(TriggerTest, DisabledAndReenabledBeforeTheNextStepStillExitsThenEnters) {
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(2);
    log.clear();
    ball.SetEnabled(false);
    ball.SetEnabled(true);
    scene.RunSteps(1);
    const std::string s = At(step());
    // The ball's recorder is still enabled: both sides hear both callbacks.
    EXPECT_EQ(log, (std::vector<std::string>{"Volume exit Ball" + s, "Ball exit Volume" + s,
                                             "Volume enter Ball" + s, "Ball enter Volume" + s}));
}

TEST_F(TriggerTest, DestroyedInsideExitsAsItIsDestroyedWhileStillReadable) {
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(2);
    log.clear();
    engine::Destroy(ball.gameObject());
    scene.RunFrames(1);  // end-of-frame destruction; the frame may take a step (a stay) first
    EXPECT_EQ(Exits(log), (std::vector<std::string>{"Volume exit Ball"}));
    // The exit has to be the last line, so no stay follows it. rfind with position 0 tests for a
    // prefix, which leaves the step number unchecked.
    EXPECT_EQ(log.back().rfind("Volume exit Ball", 0), 0u);
    log.clear();
    // The exit sent at destruction must not be repeated by a later step.
    scene.RunSteps(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, DestroyingTheTriggerTellsTheObjectInside) {
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(2);
    log.clear();
    engine::Destroy(volume.gameObject());
    scene.RunFrames(1);
    // The mirror case: the destroyed volume's own recorder hears no exit, but the ball's does, so
    // a script inside a volume learns that it has gone.
    EXPECT_EQ(Exits(log), (std::vector<std::string>{"Ball exit Volume"}));
}

TEST_F(TriggerTest, DisabledScriptHearsNothingButTheOtherSideDoes) {
    // Only the script is disabled. The ball's collider still takes part, which is why the volume
    // hears the enter.
    ball.gameObject().GetComponent<Recorder>()->SetEnabled(false);
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Volume enter Ball" + At(step())}));
}

TEST_F(TriggerTest, IgnoredPairsGetNoCallbacks) {
    scene.physics().IgnoreCollision(volume, ball);
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(2);
    EXPECT_TRUE(log.empty());

    scene.physics().IgnoreCollision(volume, ball, false);
    // The ball has not moved since it was placed inside; lifting the ignore is enough to bring an
    // enter at the next step.
    scene.RunSteps(1);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Volume enter Ball" + At(step()));

    // Switching contacts off while inside is an exit.
    log.clear();
    // The pair is named the other way round from the first call, and the order of the arguments
    // makes no difference.
    scene.physics().IgnoreCollision(ball, volume);
    scene.RunSteps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Volume exit Ball" + At(step()),
                                             "Ball exit Volume" + At(step())}));
}

TEST_F(TriggerTest, PassingFromOneVolumeToTheNextExitsBeforeEntering) {
    Collider& next = scene.Box("Next", Vec3(3, 0, 0), Vec3(2), true, true);
    next.gameObject().AddComponent<Recorder>(&log);
    MoveBall(Vec3(0.5f, 0, 0));
    scene.RunSteps(1);
    log.clear();
    // The volumes cover x from -1 to 1 and from 2 to 4, so this jump leaves one and reaches the
    // other within a single step. Both exits come before both enters, so a script that remembers
    // its current volume ends with the new one. Ball was created before Next and is told first
    // here.
    MoveBall(Vec3(3, 0, 0));
    scene.RunSteps(1);
    const std::string s = At(step());
    EXPECT_EQ(log, (std::vector<std::string>{"Volume exit Ball" + s, "Ball exit Volume" + s,
                                             "Ball enter Next" + s, "Next enter Ball" + s}));
}

// Two static colliders cannot change their relation by themselves, and a static solid is not
// reported to a moving trigger either. Wall and Pillar both sit inside a trigger from the start,
// yet only Door and Chest, which can move, appear in the log.
TEST(TriggerPairs, StaticSolidsNeverReportToAnyTriggerButMovingOnesDo) {
    hh::test::PhysicsScene scene;
    std::vector<std::string> log;
    Collider& staticVolume = scene.Box("StaticVolume", Vec3(0), Vec3(4), true, true);
    staticVolume.gameObject().AddComponent<Recorder>(&log);
    scene.Box("Wall", Vec3(0), Vec3(1), true, false);            // static solid inside
    scene.Box("Door", Vec3(1, 0, 0), Vec3(0.5f), false, false);  // moving solid inside
    Collider& carried = scene.Sphere("Lantern", Vec3(20, 0, 0), 1.0f, false, true);
    carried.gameObject().AddComponent<Recorder>(&log);
    // In a moving trigger: a static solid (never reported) and a moving one.
    scene.Box("Pillar", Vec3(20, 0, 0), Vec3(0.5f), true, false);
    scene.Box("Chest", Vec3(20.5f, 0, 0), Vec3(0.5f), false, false);
    scene.RunSteps(1);
    // The order between unrelated pairs is not part of the test, so the lines are sorted before
    // comparing.
    std::sort(log.begin(), log.end());
    const std::string s = At(engine::Time::fixedStepCount());
    // Door and Chest carry no recorder, so each pair leaves one line instead of two.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Lantern enter Chest" + s, "StaticVolume enter Door" + s}));
}

TEST(TriggerPairs, KinematicCapsuleWalkingIntoAStaticVolumeEnters) {
    hh::test::PhysicsScene scene;
    std::vector<std::string> log;
    scene.Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Collider& exit = scene.Box("GameComplete", Vec3(3, 1, 0), Vec3(1, 2, 2), true, true);
    exit.gameObject().AddComponent<Recorder>(&log);
    GameObject& player = scene.Object("Player", Vec3(0, 0.05f, 0));
    auto& mover = player.AddComponent<engine::CharacterMover>();
    // The volume begins at x = 2.5, so with its 0.3 m radius the player touches it after about 2.2
    // m, some 66 frames at 2 m/s. The loop ends at the first line logged, before stays can follow,
    // and 120 frames bound it if no enter comes.
    for (int i = 0; i < 120 && log.empty(); ++i) {
        mover.SimpleMove(Vec3(2, 0, 0), 1.0f / 60);
        // SimpleMove only moves the player; the frames run the fixed steps in which the overlap is
        // noticed.
        scene.RunFrames(1);
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("GameComplete enter Player", 0), 0u) << log[0];
}

TEST(TriggerPairs, ChildCollidersTriggerWithTheirOwnObject) {
    hh::test::PhysicsScene scene;
    std::vector<std::string> log;
    Collider& volume = scene.Box("Volume", Vec3(0), Vec3(2), true, true);
    volume.gameObject().AddComponent<Recorder>(&log);
    GameObject& root = scene.Object("Root", Vec3(10, 0, 0));
    // The collider is put on the child and the root has none, so the callback must name Hand and
    // not Root.
    GameObject& child = engine::CreateGameObject("Hand", &root.transform());
    child.transform().SetLocalPosition(Vec3(0, 0, 0));
    child.AddComponent<Collider>(engine::colliders::Sphere(0.2f));
    scene.RunSteps(1);
    // Only the root's transform is set. The child's collider has to be found at its new world
    // position through the parent.
    root.transform().SetPosition(Vec3(0.5f, 0, 0));  // the child follows its parent
    scene.RunSteps(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Volume enter Hand", 0), 0u) << log[0];
}

}  // namespace
