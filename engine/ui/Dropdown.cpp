/*
 * Holds the chosen index of an option list, keeps a caption text in step with it and draws the
 * arrow. Which dropdown is open is kept in EventSystem, not here, so showing one replaces
 * whichever was open before.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPainter.h"

namespace engine {

int Dropdown::Clamped(int index) const {
    // Without options the upper bound below would be -1, under the lower one, which std::clamp
    // does not allow.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) {
    index = Clamped(index);
    if (index == value_) return;
    value_ = index;
    if (Text* t = captionText.get()) t->SetText(captionString());
    onValueChanged.Raise(index);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Clamped(index);
    if (Text* t = captionText.get()) t->SetText(captionString());
}

std::string Dropdown::captionString() const {
    // The options are public and may shrink after value_ was set, so the index is checked on each
    // read.
    if (value_ < 0 || value_ >= static_cast<int>(options.size())) return {};
    return options[static_cast<size_t>(value_)];
}

bool Dropdown::isExpanded() const {
    return EventSystem::expandedDropdown() == this;
}
void Dropdown::Show() {
    EventSystem::SetExpandedDropdown(this);
}
void Dropdown::Hide() {
    if (isExpanded()) EventSystem::SetExpandedDropdown(nullptr);
}

void Dropdown::LateUpdate() {
    // Catches edits to the options that went through no setter; comparing first leaves an
    // unchanged text alone.
    if (Text* t = captionText.get(); t && t->text() != captionString()) t->SetText(captionString());
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Draw(UIPainter& painter, const Placement& at) const {
    const ScreenRect& r = at.rect;
    if (!captionText)
        painter.Label(
            captionString(), "", false,
            static_cast<int>(std::lround(std::min(28.0f * at.canvasScale, r.height() * 0.6f))),
            Mul(Grey(0.95f), stateTint()), {r.x0 + 12, r.y0, r.x1 - r.height(), r.y1},
            Text::Alignment::MiddleLeft, at.scale);
    const float s = r.height() * 0.25f;
    const Vec2 a{r.x1 - r.height() * 0.5f, r.center().y};
    painter.Fan(a, {{a.x + s, a.y + s * 0.5f}, {a.x, a.y - s * 0.5f}, {a.x - s, a.y + s * 0.5f}}, r,
                Grey(0.9f));
}

}  // namespace engine
