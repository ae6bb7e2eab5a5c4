/*
 * Keeps an on/off state, tells listeners when it changes, and paints a plain box for it when no
 * graphic is set.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIPainter.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // Raised after the state is stored, so a handler that asks isOn() gets the new value.
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
}

void Toggle::Draw(UIPainter& painter, const Placement& at) const {
    if (graphic) return;  // the check mark shows the state
    const ScreenRect& r = at.rect;
    const float side = std::min(r.width(), r.height());
    const ScreenRect box{r.x0, r.center().y - side / 2, r.x0 + side, r.center().y + side / 2};
    painter.Rect(box, Mul(Grey(0.85f), stateTint()));
    if (isOn()) {
        // A side of 50 gives an inset of 11 and a mark 28 wide.
        const float in = side * 0.22f;
        painter.Rect({box.x0 + in, box.y0 + in, box.x1 - in, box.y1 - in}, Grey(0.1f));
    }
}

}  // namespace engine
