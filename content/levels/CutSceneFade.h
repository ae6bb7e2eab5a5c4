#pragma once

#include "engine/core/Behaviour.h"

namespace content {

// A cut that opens on a dip instead of on black: the gameplay screen's fade image comes on
// fully black with every cut of a cut-scene and would cross-fade over 3 s, so the first frames
// of a shot show nothing. Put on a cut-scene's camera (or called by a cut of the opening), it
// starts the running fade from `dip` instead and clears it over `seconds`, so every frame shows
// the shot.
class CutSceneFade : public engine::Script {
  public:
    float dip = 0.5f;      // the fade's alpha at the cut  [Limit: 0..1]
    float seconds = 1.2f;  // until it is clear  [Limit: > 0]

    void OnEnable() override;
    // The cut back to play (the picture cut-scene fades as it ends) dips the same way.
    void OnDisable() override;

    // Softens a fade that has just begun, if the gameplay screen shows one.
    static void Soften(float dip, float seconds);
};

}  // namespace content
