#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// The loading screen on every copy of the "Loading-Screen" template: it covers a swap of
// screens for a random 2.0 to 3.5 s, holds the game-state manager's `isLoading` while it (or
// any other loading screen) is up, and removes itself when it closes (or when a scene load
// takes it away).
class LoadingHandler : public engine::Script {
  public:
    static constexpr float kMinSeconds = 2.0f;  // shortest time on screen, s
    static constexpr float kMaxSeconds = 3.5f;  // longest time on screen, s

    void OnEnable() override;
    void OnDisable() override;

    engine::Routine LoadingScreen();

  private:
    // The loading screens up now. Two overlap on the way home from the pause menu, and the
    // first to close must not clear the flag while the other still covers the screen.
    static inline std::vector<engine::Ref<LoadingHandler>> open_;
};

}  // namespace game
