// The player's health: damage, invulnerability, and a death that the game hears exactly once.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "kit/KitFixture.h"
#include "kit/player/MainCamera.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"
#include "kit/player/PlayerController.h"
#include "kit/weapons/Weapon.h"
#include "kit/weapons/WeaponSet.h"

namespace {

// Hurts a freshly built player and follows the consequences: hit points, the death hook counted in
// deaths, the sound, the falling view and the darkening screen. ApplyDamage returns what was
// really taken and reports a death at once, while the visible part plays out over game time, so
// seconds are run before it is checked. Revive gives back life and view but keeps the death count.
// The last test follows the references by which an NPC reaches the player, body and weapon from
// the main camera.
class PlayerTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        auto& root = engine::CreateGameObject("Player");
        kit::BuildPlayer(root);
        player = root.GetComponent<kit::Player>();
        RunFrames(1);
    }
    kit::Player* player = nullptr;
};

TEST_F(PlayerTest, ThreeHitsKillAndTheHookRunsOncePerDeath) {
    EXPECT_EQ(player->ApplyDamage(34), 34);
    EXPECT_EQ(player->ApplyDamage(34), 34);
    EXPECT_FALSE(player->isDead());
    EXPECT_FLOAT_EQ(player->hitPoints, 32);
    EXPECT_EQ(deaths, 0);

    player->ApplyDamage(34);
    EXPECT_TRUE(player->isDead());
    // 32 - 34 would be -2; the value is held at 0.
    EXPECT_EQ(player->hitPoints, 0);
    EXPECT_EQ(deaths, 1);

    // Blows keep landing on the body: nothing more is reported, nothing more is taken.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(player->ApplyDamage(50), 0);
        RunFrames(3);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(player->hitPoints, 0);
    EXPECT_EQ(engine::AudioSystem::instance()->PlayCountOf("player_death"), 1);

    // A new life counts its own death.
    player->Revive();
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(player->hitPoints, 100);
    // One blow may far exceed what is left; deathCount goes on from the first life rather than
    // starting again.
    player->ApplyDamage(1000);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(player->deathCount(), 2);
}

TEST_F(PlayerTest, DeathNeedsHitPointsBelowOne) {
    player->ApplyDamage(99);
    EXPECT_FALSE(player->isDead());  // 1 left is still alive
    // Leaves 0.5, above zero but below 1, which is the limit for being alive.
    player->ApplyDamage(0.5f);
    EXPECT_TRUE(player->isDead());
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerTest, NonsenseDamageIsIgnored) {
    // A negative amount would heal, and NaN fails every ordered comparison, so a plain test for
    // zero or less would let it through and spoil the hit points for good.
    for (float bad : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(player->ApplyDamage(bad), 0) << bad;
    }
    EXPECT_EQ(player->hitPoints, 100);
    EXPECT_FALSE(player->isDead());
}

TEST_F(PlayerTest, InvulnerabilityBlocksEveryHitAndEndsCleanly) {
    player->ApplyDamage(40);
    player->invulnerable = true;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(player->ApplyDamage(1000), 0);
    // Twenty quiet seconds show that nothing blocked is stored up and that hit points do not come
    // back by themselves.
    RunSeconds(20);
    EXPECT_FLOAT_EQ(player->hitPoints, 60);
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(deaths, 0);

    // Once it ends, hits count again from where they were.
    player->invulnerable = false;
    EXPECT_EQ(player->ApplyDamage(34), 34);
    EXPECT_FLOAT_EQ(player->hitPoints, 26);
    player->ApplyDamage(34);
    EXPECT_TRUE(player->isDead());
    EXPECT_EQ(deaths, 1);
}

TEST_F(PlayerTest, WithoutAHookADeathStillHappens) {
    // The hook is set on the class, and emptying it disconnects the fixture's counter: deaths
    // stays 0 although the player dies.
    kit::Player::SetDeathHook({});
    player->ApplyDamage(200);
    EXPECT_TRUE(player->isDead());
    EXPECT_EQ(deaths, 0);
}

TEST_F(PlayerTest, TheViewFallsAndTheScreenDarkensOverGameTime) {
    engine::GameObject* view = player->viewObj.get();
    ASSERT_NE(view, nullptr);
    auto& fadeObj = engine::CreateGameObject("FadeImage");
    auto& fade = fadeObj.AddComponent<engine::Image>();
    fade.color = {0, 0, 0, 0};
    // Starts inactive and transparent, so the death itself has to switch the object on.
    fadeObj.SetActive(false);
    player->deathFade = &fade;
    const float eye = view->transform().localPosition().y;
    EXPECT_GT(eye, 1);
    player->ApplyDamage(200);
    // No frame has run since the blow, so the darkening has not begun.
    EXPECT_EQ(player->screenDarkness(), 0);
    RunSeconds(0.5);
    const float midDark = player->screenDarkness();
    EXPECT_GT(midDark, 0.1f);
    EXPECT_LT(midDark, 0.9f);
    EXPECT_LT(view->transform().localPosition().y, eye);
    EXPECT_TRUE(fadeObj.activeSelf());
    EXPECT_FLOAT_EQ(fade.color.a, midDark);
    RunSeconds(3);
    EXPECT_FLOAT_EQ(fade.color.a, 1);
    EXPECT_FLOAT_EQ(player->screenDarkness(), 1);
    EXPECT_LT(view->transform().localPosition().y, 0.3f);

    // A new life gets its eyes back.
    player->Revive();
    EXPECT_EQ(player->screenDarkness(), 0);
    EXPECT_FLOAT_EQ(view->transform().localPosition().y, eye);
    EXPECT_FALSE(fadeObj.activeSelf());
}

TEST_F(PlayerTest, TheBodyStopsObeyingOnDeath) {
    auto* controller = player->gameObject().GetComponent<kit::PlayerController>();
    controller->SetSprint(true);
    // 10 m cannot be covered in 5 frames, so the walk is still under way when the blow falls.
    controller->WalkPath({{0, 0, 10}});
    RunFrames(5);
    EXPECT_TRUE(controller->walking());
    player->ApplyDamage(200);
    // Gives the controller a frame to notice the death; the position is taken after that, so what
    // is measured is whether the body stays put.
    RunFrames(1);
    const engine::Vec3 at = player->transform().position();
    RunSeconds(1);
    EXPECT_FALSE(controller->walking());
    EXPECT_FALSE(controller->sprintActive);
    EXPECT_FLOAT_EQ(player->transform().position().z, at.z);
}

TEST_F(PlayerTest, CurrentFollowsTheLivingPlayer) {
    EXPECT_EQ(kit::Player::current(), player);
    engine::Destroy(player->gameObject());
    RunFrames(1);
    EXPECT_EQ(kit::Player::current(), nullptr);
    auto& again = engine::CreateGameObject("Player");
    kit::BuildPlayer(again);
    // The new player is current as soon as it is built; no frame runs in between.
    EXPECT_EQ(kit::Player::current(), again.GetComponent<kit::Player>());
}

}  // namespace

namespace {

// What an NPC finds on activation, the way it looks it up: the player through the main
// camera's player reference, the weapon set below its weapon object (empty hands here).
TEST_F(PlayerTest, TheNpcsFindThePlayerThroughTheMainCamera) {
    kit::MainCamera* camera = kit::MainCamera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().tag(), kit::MainCamera::kTag);
    EXPECT_EQ(camera->playerObj.get(), &player->gameObject());
    ASSERT_NE(camera->weaponObj.get(), nullptr);
    auto* weapons = camera->weaponObj->GetComponentInChildren<kit::WeaponSet>(true);
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->currentWeapon(), nullptr);

    auto* controller = camera->playerObj->GetComponent<kit::PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->bodyCollider(), nullptr);
    EXPECT_NE(controller->leanObj.get(), nullptr);
    EXPECT_NE(controller->leanCol.get(), nullptr);
    EXPECT_EQ(controller->dropTime, -16);

    // A weapon taken in hand is what the hearing test reads; a bad index empties the hands.
    auto& gun = engine::CreateGameObject("Gun", &camera->weaponObj->transform());
    auto& weapon = gun.AddComponent<kit::Weapon>();
    weapons->weapons.emplace_back(&weapon);
    weapons->Select(0);
    EXPECT_EQ(weapons->currentWeapon(), &weapon);
    // Moves the clock on so that the shot's time differs from zero; SetUp's one frame adds about
    // 0.017 s, which the 0.02 tolerance covers.
    RunSeconds(1);
    weapon.Shoot();
    EXPECT_NEAR(weapon.shootStartTime, 1.0f, 0.02f);
    // The list holds one weapon, so 5 is out of range; the result is empty hands, not the weapon
    // held before.
    weapons->Select(5);
    EXPECT_EQ(weapons->currentWeapon(), nullptr);
}

}  // namespace
