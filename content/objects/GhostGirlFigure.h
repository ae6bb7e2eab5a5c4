#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class GameObject;
}  // namespace engine
namespace game {
class AI;
}

namespace content {

// The ghost girl's states: "AnimState" 0 idle, 1 walk, 2 run, 3 attack; the trigger "Attack"
// plays the strike from any state. Each state is as long as her clip of the same name.
std::shared_ptr<engine::AnimatorController> GhostGirlController();

// Makes `model` the ghost girl as seen: her skinned figure (models/ghost_girl.glb) posed by an
// animator with GhostGirlController, and the glow of her skin and eyes.
void BuildGhostGirlFigure(engine::GameObject& model);

// Her sounds on `ghost`, whose AI is `ai`: bare wet footsteps, a scream when she first sees the
// player, her taunts, the sting of her release and her breath and whispers when near.
void GiveGhostGirlHerSounds(engine::GameObject& ghost, game::AI& ai);

// The automation command "ghost": `ghost show M [STATE]` puts a still figure of her ("GhostShow",
// only her look: no senses, no attack) M metres in front of the player, facing them, in the
// animator state STATE (idle unless given), for screenshots and for looking at her;
// `ghost hide` takes it away.
void RegisterGhostGirlAutomation();

}  // namespace content
