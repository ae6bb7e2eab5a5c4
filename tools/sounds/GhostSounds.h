#pragma once

#include <vector>

#include "SoundBank.h"

// The ghost girl's sounds (bare wet footsteps, breath, whispers, screams, her release) and the
// cues of what the player does (a coin counted, a lock opened, the gate).
std::vector<SoundRecipe> GhostSounds();
