#pragma once

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace kit {

// The player's own sounds, made in code the first time they are asked for (so the kit needs no
// asset files): soft footfalls on old floorboards and the thud of a body falling.
class PlayerSounds {
  public:
    // Four footfalls, each a little different ("player_footstep_1" .. "_4").
    static const std::vector<std::shared_ptr<engine::AudioClip>>& Footsteps();
    // A heavy fall with a low groan of the floor ("player_death").
    static std::shared_ptr<engine::AudioClip> Death();
};

}  // namespace kit
