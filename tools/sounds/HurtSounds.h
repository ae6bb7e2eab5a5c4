#pragma once

#include "Signal.h"

// What a hit by the ghost girl sounds like to the player: a sharp sting the moment it lands,
// and one heartbeat ("lub-dub") that the game repeats while health is low.
Signal HurtSting(int variant);
Signal Heartbeat(int variant);
