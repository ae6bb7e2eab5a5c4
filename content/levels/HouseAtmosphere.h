#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace content {

// The air of a house while its level is up: the faint fill that lets a room's shape read with
// every lamp off (the ambient light), and fog in the distance. Set when the level comes, put
// back as it was when it goes (unless a newer level has set its own meanwhile).
class HouseAtmosphere : public engine::Script {
  public:
    engine::Color fill{0.07f, 0.075f, 0.1f, 1};
    engine::Color fogColor{0.02f, 0.022f, 0.03f, 1};
    float fogDensity = 0.06f;  // per metre, exponential squared  [Limit: >= 0]

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool applied_ = false;
    engine::Color previousFill_{};
    bool previousFog_ = false;
    engine::Color previousFogColor_{};
    float previousFogDensity_ = 0;
};

}  // namespace content
