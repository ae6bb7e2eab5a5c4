/*
 * Turns a finger's drag into look degrees on both axes: at 180 over a height of 1080, 6 units of
 * drag turn 1 degree.
 */
#include "engine/input/TouchLookPad.h"

#include "engine/input/Input.h"
#include "engine/ui/UIScreen.h"

namespace engine {

void TouchLookPad::OnDrag(const PointerEventData& e) {
    const float k = degreesPerScreen / static_cast<float>(UIScreen::height());
    Input::AddLookDelta(e.delta.x * k, e.delta.y * k);
}

}  // namespace engine
