#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AnimatorController;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The rate prompt's panel, on the root of the "RateBoxUI01" to "RateBoxUI03" templates: a
// title, a message, five stars and the rate, later and opt-out buttons. A star sets the
// rating; a button starts the closing animation (trigger "Hide"), which calls Die() at its
// end, and hands the answer to RateBox.
class RateBoxUI : public engine::Script {
  public:
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Text> OptOutText;
    engine::Ref<engine::Text> LaterText;
    engine::Ref<engine::Text> RateText;
    engine::Ref<engine::Button> OptOutButton;
    engine::Ref<engine::Button> LaterButton;
    engine::Ref<engine::Button> RateButton;
    // The five stars, objects "Star1" .. "Star5", each also a button choosing its rating.
    std::array<engine::Ref<engine::Image>, 5> StarImages;
    engine::Color EmptyColor{0.3f, 0.3f, 0.3f, 1};
    engine::Color FilledColor{1, 0.8f, 0.2f, 1};
    int rating = 0;                          // stars chosen, 0 until a star is clicked
    engine::Ref<engine::Animator> Animator;  // "Open" until "Hide", then "Close" calls Die()

    // The controller every panel template shares: "Open", and "Close" of `closeSeconds` after
    // the trigger "Hide", whose end calls the function "Die".
    static std::shared_ptr<const engine::AnimatorController> ClosingController(float closeSeconds);

    void SetUIText(const std::string& title, const std::string& message, const std::string& optOut,
                   const std::string& later, const std::string& rate);
    void Stars(int _rating);  // a star's click: 1 .. 5
    void Rate();
    void Later();
    void OptOut();
    void Die();

    void Awake() override;
    void LateUpdate() override;

  private:
    bool BeginClosing();  // false when already closing: one answer per panel
    bool closing_ = false;
};

}  // namespace game
