#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
}

namespace game {

// What the pause and result panels share: their dialog scales in from nothing when the panel
// is shown and out again when a button is pressed (ease-out quartic over ScaleSpeed); the
// button only records the action, which runs when the panel has switched itself off. The panels
// keep their pace on the UI clock when the player slows the level's world.
class ScalingPanel : public engine::Script {
  public:
    engine::Ref<engine::GameObject> DialougRef;
    float ScaleSpeed = 0.35f;  // seconds of the scale-in and the scale-out

  protected:
    // Scales the dialog to full size, waits ScaleSpeed, then runs `then` (if any).
    engine::Routine ScaleIn(std::function<void()> then);
    // Scales the dialog to nothing, waits ScaleSpeed, then switches the panel off.
    engine::Routine ScaleOut();
    void StartScaleOut();
    // Replaces the button's listeners, so showing the panel again never doubles a handler.
    static void Bind(const engine::Ref<engine::Button>& button, std::function<void()> handler);
    static void ClickSound();
};

}  // namespace game
