#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The level exit: the player walking in wins the level. The session notices the flag on its
// next frame. Every other collider (the cut-scene actor among them) is ignored.
class GameComplete : public engine::Script {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
