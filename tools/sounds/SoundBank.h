#pragma once

#include <string>
#include <vector>

#include "Signal.h"

// The game's sounds, each made from code. A recipe is a function of its variant only, so every
// build writes the same files.
struct SoundRecipe {
    std::string name;  // the file's stem under assets/sounds
    Signal (*make)(int variant);
    int variant = 0;
};

// Every sound the game ships, in the order they are written.
std::vector<SoundRecipe> SoundBank();
