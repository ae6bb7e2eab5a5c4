#pragma once

#include "engine/core/Template.h"

namespace content {

// The gameplay screen ("GameplayCanvas"). Its object "Gameplay" will carry the gameplay
// session; until then it holds a placeholder the menus can swap to and back from.
engine::TemplateRef GameplayScreen();

}  // namespace content
