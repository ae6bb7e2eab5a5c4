#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The loader scene's one job: turn the loader request into a restart request or a loading
// screen, and go back to the main scene.
class LoaderScene : public engine::Script {
  public:
    void Start() override;
};

}  // namespace game
