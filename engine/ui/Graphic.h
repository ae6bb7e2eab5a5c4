#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// Base of what a canvas draws (images, raw images, texts). A graphic with raycastTarget takes
// the pointer over its rectangle, whatever its alpha, and so blocks what lies under it.
//
// Alpha has two parts: the colour's own alpha, and a cross-fade alpha that CrossFadeAlpha
// moves over time on the game clock (scaled: it stands still at time scale 0). Activating the
// object again restarts from a cross-fade alpha of 1, so a fade image that is switched off and
// on fades anew.
class Graphic : public Behaviour, public UIWidget {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Moves the cross-fade alpha from where it is to `alpha` (0..1) over `seconds` of game
    // time; 0 seconds or less sets it at once. A new cross-fade replaces a running one.
    void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale = false);
    float crossFadeAlpha() const { return fadeAlpha_; }
    bool isFading() const { return fading_; }
    // Colour as drawn: the colour with both alphas applied.
    Color drawColor() const;
    // As drawn at `at`: drawColor tinted by the state of the control it shows.
    Color drawColor(const Placement& at) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    float fadeAlpha_ = 1;
    float fadeFrom_ = 1, fadeTo_ = 1;
    float fadeSeconds_ = 0;
    double fadeStart_ = 0;  // game-clock seconds (or real seconds when unscaled)
    bool fading_ = false;
    bool fadeUnscaled_ = false;
};

}  // namespace engine
