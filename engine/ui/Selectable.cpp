/*
 * Finds the graphic to tint and picks its tint, disabled outranking pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Drops presses still held, so enabling it again does not show it pressed.
    pressCount_ = 0;
}

Color Selectable::stateTint() const {
    if (!interactable_) return colors.disabled;
    if (pressCount_ > 0) return colors.pressed;
    return colors.normal;
}

}  // namespace engine
