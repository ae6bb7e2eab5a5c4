#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
}

}  // namespace engine
