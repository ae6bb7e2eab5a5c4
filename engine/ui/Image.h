#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A sprite (or a plain colour when it has none) stretched over the rectangle. A filled image
// shows only fillAmount of itself: a bar that grows from one side, or a pie that sweeps round
// from the top.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
    // Radial: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 2;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

    void Draw(UIPainter& painter, const Placement& at) const override;

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
