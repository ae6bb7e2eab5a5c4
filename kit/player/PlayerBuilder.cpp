/*
 * Assembles the player's object tree: components on the root first, then the lean object, the view
 * below it, and the weapon and flashlight objects below the view. The controller's own values size
 * the capsule, set the eye height and the footstep volume, so it is added before the parts that
 * read them. The references between the objects are filled in at the end, once they all exist.
 */
#include "kit/player/PlayerBuilder.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "kit/audio/PlayerSounds.h"
#include "kit/player/MainCamera.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "kit/player/UseAction.h"
#include "kit/weapons/WeaponSet.h"

namespace kit {

void BuildPlayer(engine::GameObject& root) {
    root.SetTag("Player");
    auto& player = root.AddComponent<Player>();
    auto& controller = root.AddComponent<PlayerController>();
    root.AddComponent<UseAction>();
    engine::CharacterMoverDef body;
    body.radius = controller.radius;
    body.height = controller.height;
    // Half the height up puts the capsule's bottom at the root's origin, the feet: 1.8 m gives a
    // centre at 0.9.
    body.center = {0, controller.height / 2, 0};
    controller.mover = &root.AddComponent<engine::CharacterMover>(body);
    engine::AudioSourceDef steps;
    steps.volume = controller.footStepVol;
    steps.spatialBlend = 0;  // the player's own feet
    steps.dopplerLevel = 0;
    controller.footstepsFx = &root.AddComponent<engine::AudioSource>(steps);
    controller.footSteps = PlayerSounds::Footsteps();
    player.deathSound = PlayerSounds::Death();

    auto& lean = engine::CreateGameObject("leanObj", &root.transform());
    lean.transform().SetLocalPosition({0, controller.eyeHeight, 0});
    // The radius matches kHeadRadius in PlayerController::Lean, which keeps that much room to a
    // wall; change both together.
    controller.leanCol = &lean.AddComponent<engine::Collider>(engine::colliders::Sphere(0.2f));
    auto& view = engine::CreateGameObject("MainCamera", &lean.transform());
    view.SetTag(MainCamera::kTag);
    auto& camera = view.AddComponent<MainCamera>();
    view.AddComponent<engine::Camera>();
    view.AddComponent<engine::AudioListener>();
    auto& weapons = engine::CreateGameObject("weaponObj", &view.transform());
    weapons.AddComponent<WeaponSet>();
    auto& light = engine::CreateGameObject("flashlight", &view.transform());
    // Held in the right hand, below the eyes: the shadows it throws show beside what casts
    // them instead of hiding straight behind it.
    light.transform().SetLocalPosition({0.22f, -0.28f, 0.15f});
    auto& spot = light.AddComponent<engine::Light>();
    spot.type = engine::Light::Type::Spot;
    spot.color = {1, 0.95f, 0.85f, 1};
    spot.intensity = 1.6f;
    spot.range = 14;
    spot.spotAngle = 50;
    // ToggleFlashlight flips this active state, so the first press switches the light on.
    light.SetActive(false);

    camera.playerObj = &root;
    camera.weaponObj = &weapons;
    controller.leanObj = &lean;
    controller.viewObj = &view;
    controller.flashlight = &light;
    // The death fall moves the lean object rather than the camera, so view, weapons and flashlight
    // drop together and the look pitch on the view is kept.
    player.viewObj = &lean;
}

}  // namespace kit
