#pragma once

#include "kit/npc/Npc.h"

namespace game {

// The non-player character component that drives the ghost girl: senses, movement and
// behaviour routines. Other parts of the game only enable or disable it, or switch its object
// on.
class AI : public kit::Npc {};

}  // namespace game
