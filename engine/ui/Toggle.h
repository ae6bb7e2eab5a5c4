#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class Graphic;

// An on/off switch. A click flips it; onValueChanged is raised with the new state whenever it
// changes. The check mark graphic is shown while it is on.
class Toggle : public Selectable, public UIWidget {
  public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark; may be null

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);               // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);  // authored start state

    void OnPointerClick(const PointerEventData&) override { SetIsOn(!isOn_); }
    // Without a check mark graphic of its own: a box, filled while on.
    void Draw(UIPainter& painter, const Placement& at) const override;

  private:
    bool isOn_ = true;
};

}  // namespace engine
