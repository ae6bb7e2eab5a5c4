#pragma once

#include "engine/core/Template.h"

namespace content {

// The named resource template "Loading-Screen": a full-screen cover with a progress bar.
engine::TemplateRef LoadingScreenTemplate();

}  // namespace content
