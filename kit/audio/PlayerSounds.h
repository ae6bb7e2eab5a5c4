#pragma once

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

namespace kit {

// The player's own sounds: footfalls on old floorboards and the thud of a body falling.
class PlayerSounds {
  public:
    // Four footfalls: the build's generated "footstep_wood_1" .. "_4" from the asset folder;
    // where one is missing, a footfall made in code ("player_footstep_N") stands in.
    static std::vector<std::shared_ptr<engine::AudioClip>> Footsteps();
    // A heavy fall with a low groan of the floor ("player_death"), made in code.
    static std::shared_ptr<engine::AudioClip> Death();
};

}  // namespace kit
