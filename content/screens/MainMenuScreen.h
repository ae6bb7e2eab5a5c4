#pragma once

#include "engine/core/Template.h"

namespace content {

// The main-menu screen ("MainMenuCanvas"): the background "Bg" and the five sibling screens
// "Main Menu" (active), "Level Selection", "Shop", "Settings" and "Character Selection".
engine::TemplateRef MainMenuScreen();

}  // namespace content
