// The use action reaches what the player faces within reach, looks through trigger volumes,
// and never reaches through a wall or past its reach. Automation's "player use" goes the
// same way.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "kit/KitFixture.h"
#include "kit/npc/Npc.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"
#include "kit/player/PlayerController.h"
#include "kit/player/Usable.h"
#include "kit/player/UseAction.h"

namespace {

// A pickup the way the game writes them: it overrides the use and removes itself.
class CountingPickup : public kit::Usable {
  public:
    int uses = 0;
    // Left false, the object survives its own use, so a test can read `uses` afterwards.
    bool removeOnUse = false;
    void PickUpItem() override {
        ++uses;
        if (removeOnUse) engine::Destroy(gameObject());
    }
};

class CommandedNpc : public kit::Npc {
  public:
    int commands = 0;
    void CommandNPC() override { ++commands; }
};

// Each test starts with a floor and a player already run for two frames. `controller` and `use`
// point at components that belong to the player object, so they hold only while that object
// exists. Objects a test adds later need a further RunFrames before the current offer takes them
// into account.
class UseActionTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        MakeFloor();
        auto& p = MakePlayer();
        controller = p.GetComponent<kit::PlayerController>();
        use = p.GetComponent<kit::UseAction>();
        RunFrames(2);
    }
    // A 0.3 m box at eye height, `z` metres ahead of the player (who faces +z).
    template <class T = CountingPickup>
    T& MakeUsable(const std::string& name, engine::Vec3 at) {
        // `at` is a world position; Ahead(z) builds one on the line of sight. The collider goes on
        // the same object as the component, unlike the lever test, where it sits on a child.
        auto& o = engine::CreateGameObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::Collider>(engine::colliders::Box({0.3f, 0.3f, 0.3f}));
        return o.AddComponent<T>();
    }
    engine::Vec3 Ahead(float z) const { return {0, controller->eyeHeight, z}; }
    // Keeps the reason of the latest attempt in `lastWhy`, so a test can check the plain result
    // first and the wording after it. Each call overwrites the reason before.
    bool UseFaced() {
        std::string why;
        const bool ok = use->UseFaced(why);
        lastWhy = why;
        return ok;
    }

    kit::PlayerController* controller = nullptr;
    kit::UseAction* use = nullptr;
    std::string lastWhy;
};

TEST_F(UseActionTest, OffersAndUsesWhatIsFacedWithinReach) {
    auto& pic = MakeUsable("PickUpPic1", Ahead(1.5f));
    RunFrames(1);
    // The offer is worked out during a frame, which is why one runs between placing the pickup and
    // reading it.
    EXPECT_EQ(use->currentUsable(), &pic);
    EXPECT_EQ(use->offeredObject(), &pic.gameObject());
    EXPECT_TRUE(UseFaced());
    EXPECT_EQ(pic.uses, 1);
}

TEST_F(UseActionTest, NothingOutOfReachOrOffToTheSide) {
    // Far lies straight ahead, so only its distance rules it out. Side is 2 m away at a right
    // angle to the facing, and the turn at the end shows that it is within reach, so only the
    // direction rules it out here.
    auto& far = MakeUsable("Far", Ahead(3.2f));
    auto& side = MakeUsable("Side", {2, controller->eyeHeight, 0});
    RunFrames(1);
    EXPECT_EQ(use->currentUsable(), nullptr);
    EXPECT_FALSE(UseFaced());
    EXPECT_NE(lastWhy.find("nothing usable"), std::string::npos) << lastWhy;
    EXPECT_EQ(far.uses + side.uses, 0);

    // Turning to it brings it in.
    controller->LookAt(side.transform().position());
    // The turn alone does not refresh the offer; the next frame does.
    RunFrames(1);
    EXPECT_EQ(use->currentUsable(), &side);
}

TEST_F(UseActionTest, NothingBehindAWall) {
    // The wall is 0.2 m thick around z = 1.0, so it fills 0.9 to 1.1 and stands between the eye
    // and the pickup at 1.6. Other tests use objects at 1.5 and 1.8, so distance is not what stops
    // this one.
    MakeBox("Wall", {0, 1.5f, 1.0f}, {4, 3, 0.2f});
    auto& pic = MakeUsable("Behind", Ahead(1.6f));
    RunFrames(1);
    EXPECT_EQ(use->currentUsable(), nullptr);
    EXPECT_FALSE(UseFaced());
    EXPECT_EQ(pic.uses, 0);
}

TEST_F(UseActionTest, TriggerVolumesAreLookedThrough) {
    auto& volume = engine::CreateGameObject("KeyPopUp");
    volume.transform().SetPosition(Ahead(0.8f));
    // The volume is 0.5 m deep around z = 0.8, so it crosses the line of sight before the key at
    // 1.8. It carries no usable, so a search that ended at it would offer nothing.
    auto def = engine::colliders::Box({2, 2, 0.5f});
    def.isTrigger = true;
    volume.AddComponent<engine::Collider>(def);
    auto& key = MakeUsable("RoomKeyPickUp", Ahead(1.8f));
    RunFrames(1);
    EXPECT_EQ(use->currentUsable(), &key);
}

TEST_F(UseActionTest, APlainUsableRunsItsActionsAndAChildColliderCounts) {
    auto& o = engine::CreateGameObject("Lever");
    o.transform().SetPosition(Ahead(1.2f));
    // The usable sits on the parent, which has no collider of its own. Whatever is hit on the
    // handle must be traced up to the lever.
    auto& lever = o.AddComponent<kit::Usable>();
    auto& handle = engine::CreateGameObject("Handle", &o.transform());
    handle.AddComponent<engine::Collider>(engine::colliders::Box({0.4f, 0.4f, 0.4f}));
    int pulled = 0;
    lever.onUse.Add([&] { ++pulled; });
    RunFrames(1);
    EXPECT_EQ(use->currentUsable(), &lever);
    EXPECT_TRUE(UseFaced());
    EXPECT_EQ(pulled, 1);
}

TEST_F(UseActionTest, UsingAnNpcCommandsIt) {
    // An NPC is offered through currentNpc rather than currentUsable, but the same UseFaced call
    // acts on it.
    auto& kid = MakeUsable<CommandedNpc>("Kid", Ahead(1.5f));
    RunFrames(1);
    EXPECT_EQ(use->currentNpc(), &kid);
    EXPECT_TRUE(UseFaced());
    EXPECT_EQ(kid.commands, 1);
}

TEST_F(UseActionTest, APickupThatRemovesItselfIsUsedOnce) {
    auto& pic = MakeUsable("PickUpPic2", Ahead(1.5f));
    pic.removeOnUse = true;
    RunFrames(1);
    EXPECT_TRUE(UseFaced());
    EXPECT_FALSE(UseFaced());  // gone at the end of the frame, but no longer offered now
    // This frame completes the removal, so `pic` no longer refers to a live object and its count
    // is not read after it.
    RunFrames(1);
    EXPECT_EQ(use->currentUsable(), nullptr);
    EXPECT_FALSE(UseFaced());
}

TEST_F(UseActionTest, TheSpaceKeyUses) {
    auto& pic = MakeUsable("PickUpPic3", Ahead(1.5f));
    RunFrames(1);
    // The first frame has already made the offer; the key press is then picked up by the next one,
    // without a direct call to UseFaced.
    engine::Input::PressKey(engine::Key::Space);
    RunFrames(1);
    EXPECT_EQ(pic.uses, 1);
}

TEST_F(UseActionTest, TheDeadUseNothing) {
    auto& pic = MakeUsable("PickUpPic4", Ahead(1.5f));
    RunFrames(1);
    // The frame before lets the pickup be offered while the player lives, at the same spot where
    // the first test uses one. The refusal that follows therefore comes from the death and not
    // from a missing target.
    controller->gameObject().GetComponent<kit::Player>()->ApplyDamage(500);
    RunFrames(1);
    EXPECT_FALSE(UseFaced());
    EXPECT_EQ(pic.uses, 0);
}

TEST_F(UseActionTest, UsingANamedObjectNeedsReachAndAClearWay) {
    auto& near = MakeUsable("Near", {1.2f, 1.0f, 0.5f});  // off the facing, within reach
    auto& far = MakeUsable("Far", {0, 1.6f, -4});
    // Nearer than the 2 m at which the side pickup is offered in an earlier test, so reach is not
    // the obstacle. The wall around x = -1.0 fills -1.1 to -0.9 and cuts the way.
    auto& walled = MakeUsable("Walled", {-1.8f, 1.6f, 0});
    MakeBox("PantryWall", {-1.0f, 1.5f, 0}, {0.2f, 3, 4});
    auto& plain = engine::CreateGameObject("Plain");
    plain.transform().SetPosition(Ahead(1));
    RunFrames(1);

    std::string why;
    // UseObject names its target, so facing does not matter, but distance, a clear way and a
    // usable on the object still do. Each refusal below fails on a different one of these and must
    // say which.
    EXPECT_TRUE(use->UseObject(near.gameObject(), why)) << why;
    EXPECT_EQ(near.uses, 1);

    EXPECT_FALSE(use->UseObject(far.gameObject(), why));
    EXPECT_NE(why.find("out of reach"), std::string::npos) << why;

    EXPECT_FALSE(use->UseObject(walled.gameObject(), why));
    // The reason names the object in the way, so a script's author can see what blocks it.
    EXPECT_NE(why.find("PantryWall"), std::string::npos) << why;

    EXPECT_FALSE(use->UseObject(plain, why));
    EXPECT_NE(why.find("nothing usable"), std::string::npos) << why;
    EXPECT_EQ(far.uses + walled.uses, 0);
}

}  // namespace
