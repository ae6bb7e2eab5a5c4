#pragma once

#include "engine/core/Template.h"

namespace content {

// The gameplay screen ("GameplayCanvas"): the gameplay session with its pause button, the
// rewarded-video buttons, the pause and result panels, the fade image, the on-screen controls
// and the ten level slots.
engine::TemplateRef GameplayScreen();

}  // namespace content
