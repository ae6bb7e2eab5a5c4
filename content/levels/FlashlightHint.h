#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

namespace content {

// The flashlight's hint, "Too dark to see? Switch on your flashlight.", shown once: the first
// time it would help. That is when, in play (no cut-scene camera), the player has stood for a
// moment where the house's lights hardly reach, with the flashlight off. It goes when the
// flashlight comes on, or after `showFor` seconds; either way it is remembered in the store
// and never shown again, nor is it once the player has found the flashlight alone.
class FlashlightHint : public engine::Script {
  public:
    engine::Ref<engine::GameObject> Hint;  // the hint's panel, switched on and off
    float darkBelow = 0.35f;  // the light reaching the player's eyes (summed strength) that is dark
    float darkFor = 1.5f;     // s in the dark before the hint shows
    float showFor = 6;        // s it shows at most

    static constexpr const char* kPrefDone = "HintFlashlightDone";  // int 1 once shown or used

    // How much light reaches `at` from the lamps that are on (the flashlight excepted) and the
    // fill: the sum of their strengths there, 0 in the dark.
    static float LightAt(const engine::Vec3& at);
    // The same sum, from the lamps whose reach can include `at` only: the lamps are kept in a
    // grid by the boxes they light, made again when the lamps change (Light::registryVersion:
    // one moves, changes its range or type, comes or goes), so a large house costs no more
    // than a small one, and a frame checks one number. Equal to LightAt to the bit.
    float NearLightAt(const engine::Vec3& at);

    void Update() override;

  private:
    void Done();

    void MakeGrid();
    uint64_t lampsVersion_ = 0;  // Light::registryVersion() when the grid was made
    std::unordered_map<int64_t, std::vector<int>> grid_;  // cell: lamps reaching it, in order

    bool done_ = false;
    bool read_ = false;
    float dark_ = 0;      // s the player has stood in the dark
    float showing_ = -1;  // s it has shown, or -1
};

}  // namespace content
