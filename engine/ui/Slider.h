#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging moves
// the value to the pointer; onValueChanged is raised with the new value only when the value
// actually changes, once per change (a drag raises it for every value it passes).
class Text;

// The value shows as the share of the track filled and, with a valueText, as a number that
// the slider keeps in step (valueFormat writes it: "80%", "1.5x").
class Slider : public Selectable, public UIWidget {
  public:
    Event<float> onValueChanged;
    Color fillColor{0.75f, 0.1f, 0.1f, 1};
    Color handleColor{0.9f, 0.9f, 0.9f, 1};
    Ref<Text> valueText;                            // may be null
    std::function<std::string(float)> valueFormat;  // null: the value with two decimals

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);  // max below min is taken as min; clamps the value
    bool wholeNumbers = false;
    // How far a left or right key moves it; 0: a twentieth of the range (1 with wholeNumbers).
    float navigationStep = 0;

    float value() const { return value_; }
    void SetValue(float v);  // clamped (and rounded with wholeNumbers)
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;  // 0..1 along the track

    // The value under a pointer at screen x over a track from x0 to x1.
    float ValueAt(float x, float x0, float x1) const;

    void OnPointerDown(const PointerEventData& e) override { MoveTo(e); }
    void OnDrag(const PointerEventData& e) override { MoveTo(e); }
    // The track filled up to the value, or one segment a choice for a choice of a few.
    void Draw(UIPainter& painter, const Placement& at) const override;

  private:
    float Clamped(float v) const;
    void ShowValue();
    void MoveTo(const PointerEventData& e);

    float min_ = 0, max_ = 1;
    float value_ = 0;
};

}  // namespace engine
