#pragma once

namespace engine {
class GameObject;
}

namespace kit {

// Fills `root` with the first-person player: Player, PlayerController, UseAction, the body
// (a capsule CharacterMover) and the footstep source on the root (tag "Player", origin at the
// feet), with the kit's own footfall and death sounds, and below it
//   leanObj                    the lean object with its sphere collider, at eye height, moved
//                              sideways by leaning
//     MainCamera               the view (MainCamera, the engine's Camera and the
//                              AudioListener, tag "MainCamera"),
//                              pitched by looking
//       weaponObj              the WeaponSet, empty hands
//       flashlight             a spot light, switched off at first
// with every reference between them set. Levels call it from their template builders.
void BuildPlayer(engine::GameObject& root);

}  // namespace kit
