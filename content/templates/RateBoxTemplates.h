#pragma once

#include "engine/core/Template.h"
#include "game/rating/RateBoxes.h"

namespace content {

// The rate prompt's object "RateBox" with its authored settings; it lives in the splash scene.
engine::TemplateRef RateBoxTemplate();
// The panel of one style, named after it ("RateBoxUI01" .. "RateBoxUI03"): three looks of the
// same title, message, five stars "Star1" .. "Star5" and the buttons "RateButton",
// "LaterButton" and "OptOutButton".
engine::TemplateRef RateBoxUITemplate(game::RateBoxes style);
// "Canvas": an empty screen-space canvas for a panel to go into.
engine::TemplateRef CanvasTemplate();
// "EventSystem": a scene's UI event system.
engine::TemplateRef EventSystemTemplate();

// Registers the three panels, "Canvas" and "EventSystem" with the named resources.
void RegisterRateBoxTemplates();

}  // namespace content
