#pragma once

#include <vector>

#include "SoundBank.h"

// The ten houses' ambient loops (content/README.md names them): rain on glass and a dripping
// tap, wind in the eaves, a clock, a fridge's hum, a radio between stations, water under the
// floor, a music box, children whispering, a fire's crackle, her breathing and humming.
void AppendAmbiences(std::vector<SoundRecipe>& bank);
