#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

int Dropdown::Clamped(int index) const {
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
    if (Text* t = captionText.get(); t && t->text() != captionString()) t->SetText(captionString());
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine
