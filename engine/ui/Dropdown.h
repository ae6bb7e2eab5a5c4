#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class Text;

// A drop-down list. A click opens the list of options below it (above when there is no room);
// a click on an option chooses it and closes the list, a click anywhere else only closes it.
// onValueChanged is raised with the new index when the choice changes.
class Dropdown : public Selectable, public UIWidget {
  public:
    Event<int> onValueChanged;
    std::vector<std::string> options;
    Ref<Text> captionText;  // shows the chosen option; may be null

    int value() const { return value_; }
    void SetValue(int index);  // clamped to the options; raises on change
    void SetValueWithoutNotify(int index);
    // The chosen option's text, or empty.
    std::string captionString() const;

    bool isExpanded() const;
    void Show();  // opens the list
    void Hide();

    void OnPointerClick(const PointerEventData&) override { Show(); }
    void LateUpdate() override;  // keeps the caption in step
    void OnDisable() override;
    // The caption (when it has no caption text of its own) and the arrow; the open list is the
    // renderer's, over everything.
    void Draw(UIPainter& painter, const Placement& at) const override;

  private:
    int Clamped(int index) const;
    int value_ = 0;
};

}  // namespace engine
