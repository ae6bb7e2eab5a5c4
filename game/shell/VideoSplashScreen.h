#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

// The launch splash: plays the brand's video (chosen by the application identifier), waits for
// the game-state manager, records MainMenu and loads the main scene.
class VideoSplashScreen : public engine::Script {
  public:
    // The splash video of the brand named in `applicationIdentifier`, tried in the order
    // "vantoro", "brisko", "tazel" (substring tests, first match wins); empty for none.
    static std::string SplashVideoFor(const std::string& applicationIdentifier);

    void Awake() override;

    engine::Routine VideoSplash();
};

}  // namespace game
