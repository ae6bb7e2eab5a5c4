#pragma once

#include "engine/core/Template.h"

namespace content {

// The named resource template "Dialoug Popup": heading, message and an OK button on a panel
// that starts at scale 0.
engine::TemplateRef DialougPopupTemplate();

}  // namespace content
