#pragma once

namespace engine {
class GameObject;
}

namespace kit {

// Fills `root` with the first-person player: Player and PlayerController on the root (tag
// "Player", origin at the feet), and below it
//   leanObj                    the lean object, at eye height, moved sideways by leaning
//     MainCamera               the view (MainCamera, tag "MainCamera"), pitched by looking
//       weaponObj              the WeaponSet, empty hands
//       flashlight             switched off at first
// with every reference between them set. Levels call it from their template builders.
void BuildPlayer(engine::GameObject& root);

}  // namespace kit
