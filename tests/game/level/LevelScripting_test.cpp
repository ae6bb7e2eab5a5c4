/*
 * Builds small scenes in code, sets the public fields of the door, relay, cut-scene, typewriter,
 * camera and light scripts, then steps the game clock with Frames or Seconds and reads back
 * transforms, label text, animator parameters or light colours. Sixty frames make one second of
 * game time, so the frame counts double as durations. Script fields are filled in before the first
 * frame is stepped, because several scripts take their starting state from it. Sounds are checked
 * through the fixture's event log, which the helper Creaks() turns into a running total for the
 * test.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "game/level/CutScenes.h"
#include "game/level/Doors.h"
#include "game/level/FlickeringLights.h"
#include "game/level/TriggerRelay.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

// The level scripts driven by hand: trigger contacts are called directly with a collider of
// the toucher, so each case shows the script's own rule.
class LevelScriptingTest : public ShellTest {
  protected:
    // The tag goes on the new object alone, not on its parent. The relay test depends on that to
    // tell a tag on the root from one on the touching object.
    engine::Collider& Toucher(const std::string& name, const std::string& tag,
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& o =
            engine::CreateGameObject(name, parent ? &parent->transform() : nullptr);
        o.SetTag(tag);
        return o.AddComponent<engine::Collider>(engine::colliders::Box(engine::Vec3(0.5f)));
    }
    // Door creaks heard so far ("sound" events of the clip "creak").
    int Creaks() const {
        // The log is not cleared between calls, so expectations are totals since the test began,
        // not counts since the last check.
        int n = 0;
        for (const auto& e : EventsOf("sound"))
            for (const auto& [k, v] : e.asObject())
                if (k == "clip" && v.isString() && v.asString() == "creak") ++n;
        return n;
    }
    // The clip's name has to stay equal to the string Creaks() compares with, or the count stays
    // at zero.
    static std::shared_ptr<engine::AudioClip> Creak() {
        return engine::AudioClip::FromSamples("creak", std::vector<int16_t>(800, 1), 1, 8000);
    }
    // Counts how often each list of a relay fired.
    template <class Relay>
    Relay& MakeRelay(int& fired) {
        auto& relay = engine::CreateGameObject("Relay").AddComponent<Relay>();
        // The listener holds a reference to the caller's counter, so the counter must outlive any
        // trigger call made on this relay. Setting it back to zero is enough to start a new count.
        relay.onTriggerEnter.Add([&fired] { ++fired; });
        return relay;
    }
};

// Has no behaviour. Two instances on one object differ only by address, which is what the
// component test needs.
class Marker : public engine::Script {};

TEST_F(LevelScriptingTest, RelayTestsTheTagOnTheRootOrOnTheTouchingObject) {
    engine::GameObject& player = engine::CreateGameObject("Player");
    player.SetTag("Player");
    engine::Collider& hand = Toucher("Hand", "Untagged", &player);
    // The hand is "Untagged" below a root tagged "Player": looking at the root matches and fires
    // once, looking at the hand itself does not.
    struct Case {
        bool isInRoot;
        int expected;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        int fired = 0;
        auto& relay = MakeRelay<SimpleTriggerHandler>(fired);
        relay.isInRoot = c.isInRoot;
        relay.withTag = true;
        relay.collisionTag = "Player";
        relay.OnTriggerEnter(hand);
        EXPECT_EQ(fired, c.expected) << "isInRoot " << c.isInRoot;
    }
}

// The tag test and the component test fire independently rather than being joined by "and" or
// "or", so one contact can call the listeners 0, 1 or 2 times.
TEST_F(LevelScriptingTest, BothTestsMatchingFireTwiceAndNeitherNever) {
    engine::Collider& actor = Toucher("Actor", "CutScene");
    Marker& first = actor.gameObject().AddComponent<Marker>();
    int fired = 0;
    auto& relay = MakeRelay<GenericTriggerHandler>(fired);
    relay.OnTriggerEnter(actor);
    EXPECT_EQ(fired, 0);  // neither test enabled
    relay.withTag = true;
    relay.CollisionTag = "CutScene";
    relay.withComponent = true;
    relay.CollisionWith = &first;
    relay.OnTriggerEnter(actor);
    EXPECT_EQ(fired, 2);
    // The component test looks at the first script only.
    Marker& second = actor.gameObject().AddComponent<Marker>();
    relay.CollisionWith = &second;
    // With the tag test off, only the component test could fire, so a zero proves that the second
    // Marker was not matched.
    relay.withTag = false;
    fired = 0;
    relay.OnTriggerEnter(actor);
    EXPECT_EQ(fired, 0);
    // Tags are exact.
    relay.withComponent = false;
    relay.withTag = true;
    // Differs from the toucher's tag in letter case alone.
    relay.CollisionTag = "cutscene";
    relay.OnTriggerEnter(actor);
    EXPECT_EQ(fired, 0);
}

TEST_F(LevelScriptingTest, DoubleDoorTurnsOnceInOneSecondWhateverTheSteps) {
    auto& door = engine::CreateGameObject("Door").AddComponent<DoorTweenScript>();
    engine::GameObject& left = engine::CreateGameObject("Left");
    engine::GameObject& right = engine::CreateGameObject("Right");
    door.Door = {&left, &right};
    door.swingSound = Creak();
    engine::Collider& actor = Toucher("Actor", "CutScene");
    engine::Collider& player = Toucher("Player", "Player");
    // DIT is read only after a frame has been stepped with the door in the scene.
    Frames(1);
    EXPECT_EQ(DoorTweenScript::DIT.get(), &door);
    // The frames after this contact give a wrongly started turn time to show in the angle.
    door.OnTriggerStay(player);
    Frames(2);
    EXPECT_EQ(right.transform().eulerAngles(), engine::Vec3(0));  // the player opens nothing
    for (int i = 0; i < 75; ++i) {  // 1.25 s of steps, asking every frame
        door.OnTriggerStay(actor);
        Frames(1);
        // Step 29 ends the thirtieth frame, 0.5 s in. With a quintic ease-out 1/32 of the turn is
        // left, about 5.6 of 180 degrees, so the yaw should read near 185.6. A turn restarted on
        // each contact would still be near its beginning.
        if (i == 29) {
            const float halfway = right.transform().eulerAngles().y;
            EXPECT_GT(halfway, 180.5f);  // on its way, not restarted
            EXPECT_LT(halfway, 200);     // quintic: most of the turn is done by half time
        }
    }
    EXPECT_NEAR(right.transform().eulerAngles().y, 180, 0.01f);
    const engine::Vec3 l = left.transform().eulerAngles();
    EXPECT_NEAR(l.z, 180, 0.01f);
    // One creak for each of the two leaves across 75 contacts. The total also covers the player's
    // contact, which must have added none.
    EXPECT_EQ(Creaks(), 2);  // each leaf creaks once, not on every step it is asked
}

TEST_F(LevelScriptingTest, BedroomDoorOpensWhileInsideAndClosesOnLeaving) {
    auto& door = engine::CreateGameObject("BedRoomDoor").AddComponent<BedRoomDoor>();
    engine::GameObject& leaf = engine::CreateGameObject("Leaf");
    door.Door = {&leaf};
    door.swingSound = Creak();
    engine::Collider& actor = Toucher("Actor", "CutScene");
    // The second pass shows that a closed door can open again. Yaw 90 is open and 180 closed, and
    // the running total goes 1, 2, then 3, 4.
    for (int pass = 0; pass < 2; ++pass) {
        // 70 frames are about 1.17 s, enough for the opening to finish while contacts keep
        // arriving.
        for (int i = 0; i < 70; ++i) {
            door.OnTriggerStay(actor);
            Frames(1);
        }
        EXPECT_NEAR(leaf.transform().eulerAngles().y, 90, 0.01f) << "pass " << pass;
        EXPECT_EQ(Creaks(), 2 * pass + 1) << "opening, pass " << pass;
        door.OnTriggerExit(actor);
        Seconds(1.1);
        EXPECT_NEAR(leaf.transform().eulerAngles().y, 180, 0.01f) << "pass " << pass;
        EXPECT_EQ(Creaks(), 2 * pass + 2) << "closing, pass " << pass;
    }
}

TEST_F(LevelScriptingTest, FrontDoorParametersHeldInsideAndClearedThreeSecondsAfter) {
    auto& scene = engine::CreateGameObject("FrontDoor").AddComponent<FrontDoorOpenAnimation>();
    engine::GameObject& mom = engine::CreateGameObject("Mom");
    engine::GameObject& kid = engine::CreateGameObject("Kid");
    auto& momAnim = mom.AddComponent<engine::Animator>();
    auto& kidAnim = kid.AddComponent<engine::Animator>();
    // One controller serves both animators, so it declares both parameters. The checks read "Open"
    // from Mom's animator and "KidIdle" from Kid's.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Open", engine::AnimatorParameterType::Bool)
        .AddParameter("KidIdle", engine::AnimatorParameterType::Bool)
        .AddState({"Idle"});
    momAnim.SetController(controller);
    kidAnim.SetController(controller);
    scene.Mom = &mom;
    scene.Kid = &kid;
    scene.openSound = Creak();
    engine::Collider& actor = Toucher("Actor", "CutScene");
    for (int i = 0; i < 300; ++i) {  // five seconds inside: longer than any one wait
        // The frame comes before the contact on purpose. Checked the other way round, a wait
        // ending in that frame could leave a parameter false at the moment it is read.
        Frames(1);
        // An earlier wait may have run out this frame; the next step inside undoes it.
        scene.OnTriggerStay(actor);
        ASSERT_TRUE(momAnim.GetBool("Open")) << i;
        ASSERT_TRUE(kidAnim.GetBool("KidIdle")) << i;
    }
    // Together with the 0.2 s below this brackets the delay: still set 2.9 s after the last
    // contact, cleared by 3.1 s.
    Seconds(2.9);
    EXPECT_TRUE(momAnim.GetBool("Open"));
    Seconds(0.2);
    EXPECT_FALSE(momAnim.GetBool("Open"));
    EXPECT_FALSE(kidAnim.GetBool("KidIdle"));
    EXPECT_EQ(Creaks(), 1);  // the door creaks as she opens it, once
    scene.OnTriggerStay(actor);
    // No frame is stepped in between, so the sound has to start within the contact call itself.
    EXPECT_EQ(Creaks(), 2);  // and again when it opens anew
}

TEST_F(LevelScriptingTest, TypeWriterShowsFortyCharactersAfterOneSecond) {
    engine::GameObject& o = engine::CreateGameObject("Story");
    auto& label = o.AddComponent<engine::Text>();
    // Text left in the label beforehand must be gone after the first frame, before any line is
    // set.
    label.SetText("stale");
    auto& writer = o.AddComponent<UITextTypeWriter>();
    writer.storyLines = &label;
    Frames(1);
    EXPECT_EQ(label.text(), "");
    const std::string line(40, 'x');
    writer.setLine(line);
    EXPECT_EQ(label.text(), "x");  // the first character at once
    Seconds(0.5);
    // Forty characters over one second put about 20 on screen at the half. The bounds accept 16 to
    // 24, leaving room for frame rounding.
    EXPECT_GT(label.text().size(), 15u);
    EXPECT_LT(label.text().size(), 25u);
    Seconds(0.5);
    EXPECT_EQ(label.text(), line);
    writer.setLine("");
    // Waiting past a full second would expose leftover typing of the previous line.
    Seconds(1.1);
    EXPECT_EQ(label.text(), "");  // an empty line types nothing
}

// Typing must advance by whole UTF-8 characters, since cutting one in half would put an invalid
// string in the label. In the malformed sample, e2 announces three bytes but z interrupts after
// 80, so a, e2, 80, z and ff each count as one, giving 5.
TEST_F(LevelScriptingTest, TypeWriterTypesANewLineAloneOneWholeCharacterAtATime) {
    engine::GameObject& o = engine::CreateGameObject("Story");
    auto& label = o.AddComponent<engine::Text>();
    auto& writer = o.AddComponent<UITextTypeWriter>();
    writer.storyLines = &label;
    Frames(1);
    writer.setLine("the old line, still typing");
    Seconds(0.2);
    // A second line while the first types; two- to four-byte characters among plain ones.
    const std::string line = "D\u00e9j\u00e0 \u2014 \u0436\U0001F56F!";
    writer.setLine(line);
    const std::vector<std::string> chars = UITextTypeWriter::Characters(line);
    // Ten characters in 18 bytes: the two accented letters and the Cyrillic one take two bytes,
    // the dash three, the last symbol before the exclamation mark four. This relies on the
    // compiler encoding string literals as UTF-8.
    ASSERT_EQ(chars.size(), 10u);
    std::string prefix;
    // The accepted texts are the empty label and the ten growing prefixes. A remnant of the old
    // line or a partly typed character matches none of them.
    std::vector<std::string> shown{""};
    for (const std::string& c : chars) shown.push_back(prefix += c);
    // The label is checked before each step, so the state right after setLine is covered too. 90
    // frames are 1.5 s.
    for (int frame = 0; frame < 90; ++frame) {
        ASSERT_TRUE(std::find(shown.begin(), shown.end(), label.text()) != shown.end())
            << "frame " << frame << " shows \"" << label.text() << "\"";
        Frames(1);
    }
    EXPECT_EQ(label.text(), line);
    // A malformed byte is typed on its own rather than lost.
    EXPECT_EQ(UITextTypeWriter::Characters("a\xe2\x80z\xff").size(), 5u);
}

TEST_F(LevelScriptingTest, CameraFollowSmoothing) {
    struct Case {
        float smooth;
        bool exact;
        // A row with neither flag set expects the camera to end strictly between its old place and
        // the goal.
        bool still;
    } cases[] = {{1, true, false}, {0, false, true}, {0.2f, false, false}};
    for (const Case& c : cases) {
        engine::GameObject& target = engine::CreateGameObject("Target");
        target.transform().SetPosition({0, 0, 10});
        engine::GameObject& cam = engine::CreateGameObject("Cam");
        cam.transform().SetPosition({0, 2, 6});
        auto& follow = cam.AddComponent<CameraFollow>();
        follow.followed = &target;
        follow.SmoothFactor = c.smooth;
        // The offset is taken in this frame as camera minus target, (0, 2, 6) - (0, 0, 10) = (0,
        // 2, -4). The target may move only afterwards, or the offset would be measured from the
        // wrong place.
        Frames(1);
        EXPECT_EQ(follow._cameraOffset, engine::Vec3(0, 2, -4));
        target.transform().SetPosition({6, 0, 10});
        Frames(1);
        const engine::Vec3 p = cam.transform().position();
        // The goal is the target's new position plus the offset: (6, 0, 10) + (0, 2, -4) = (6, 2,
        // 6). Factor 1 gets there in one frame.
        if (c.exact) {
            EXPECT_LT(engine::math::Distance(p, {6, 2, 6}), 1e-4f) << c.smooth;
        }
        if (c.still) {
            EXPECT_EQ(p, engine::Vec3(0, 2, 6)) << c.smooth;
        }
        if (!c.exact && !c.still) {
            EXPECT_GT(p.x, 0.1f);
            EXPECT_LT(p.x, 5.9f);  // lagging behind
        }
    }
}

TEST_F(LevelScriptingTest, WaveFormsAtTheirCyclePositions) {
    using W = FlickeringLights::WaveForm;
    // x is the position within one cycle. The triangle rises from -1 at 0 to 1 at 0.5 and falls
    // again, the square has already switched to -1 at exactly 0.5, and inv is 1 - x.
    struct Case {
        W form;
        float x;
        float y;
    } cases[] = {
        {W::sin, 0, 0},       {W::sin, 0.25f, 1},
        {W::sin, 0.75f, -1},  {W::tri, 0, -1},
        {W::tri, 0.25f, 0},   {W::tri, 0.5f, 1},
        {W::tri, 0.75f, 0},   {W::sqr, 0.1f, 1},
        {W::sqr, 0.5f, -1},   {W::saw, 0.3f, 0.3f},
        {W::inv, 0.3f, 0.7f}, {static_cast<W>(9), 0.3f, 1},  // any other value gives 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FlickeringLights::Wave(c.form, c.x), c.y, 1e-5f)
            << static_cast<int>(c.form) << " at " << c.x;
    // Noise gives no fixed value to compare with, so only its range is checked, over repeated
    // draws.
    for (int i = 0; i < 100; ++i) {
        const float n = FlickeringLights::Wave(W::noise, 0);
        ASSERT_GE(n, -1);
        ASSERT_LE(n, 1);
    }
}

// The factor is wave * amplitude + baseStart: 1 * 0.5 + 1 = 1.5 in the first half, -1 * 0.5 + 1 =
// 0.5 in the second. It applies to the light's starting colour, not to the last frame's, so red
// ends at 0.5 instead of compounding. Alpha reaches 1.5, so nothing is clamped to 1.
TEST_F(LevelScriptingTest, FlickerScalesAllFourChannelsOnTheGameClock) {
    engine::GameObject& lamp = engine::CreateGameObject("Lamp");
    auto& light = lamp.AddComponent<engine::Light>();
    light.color = {1, 0.5f, 0.25f, 1};
    auto& flicker = lamp.AddComponent<FlickeringLights>();
    flicker.waveform = FlickeringLights::WaveForm::sqr;
    flicker.baseStart = 1;
    flicker.amplitude = 0.5f;
    flicker.frequency = 0.5f;  // half a period is one second
    Frames(30);                // t = 0.5 s: first half of the period
    EXPECT_NEAR(light.color.g, 0.75f, 1e-5f);
    EXPECT_NEAR(light.color.a, 1.5f, 1e-5f);
    Frames(60);  // t = 1.5 s: second half
    EXPECT_NEAR(light.color.r, 0.5f, 1e-5f);
    // Time scale 0 freezes the wave.
    engine::Time::SetTimeScale(0);
    const engine::Color frozen = light.color;
    // If the clock still ran, one more second would reach t = 2.5 s, back in a first half, and the
    // colour would jump to the 1.5 factor.
    Frames(60);
    EXPECT_EQ(light.color, frozen);
    // The time scale is global, so it is put back for whatever runs next. EXPECT_EQ does not leave
    // the test on failure, so this line is still reached.
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace game::testing
