#include "kit/player/PlayerBuilder.h"

#include "engine/core/GameObject.h"
#include "kit/player/MainCamera.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "kit/weapons/WeaponSet.h"

namespace kit {

void BuildPlayer(engine::GameObject& root) {
    root.SetTag("Player");
    auto& player = root.AddComponent<Player>();
    auto& controller = root.AddComponent<PlayerController>();

    auto& lean = engine::CreateGameObject("leanObj", &root.transform());
    lean.transform().SetLocalPosition({0, controller.eyeHeight, 0});
    auto& view = engine::CreateGameObject("MainCamera", &lean.transform());
    view.SetTag(MainCamera::kTag);
    auto& camera = view.AddComponent<MainCamera>();
    auto& weapons = engine::CreateGameObject("weaponObj", &view.transform());
    weapons.AddComponent<WeaponSet>();
    auto& light = engine::CreateGameObject("flashlight", &view.transform());
    light.SetActive(false);

    camera.playerObj = &root;
    camera.weaponObj = &weapons;
    controller.leanObj = &lean;
    controller.viewObj = &view;
    controller.flashlight = &light;
    player.viewObj = &lean;
}

}  // namespace kit
