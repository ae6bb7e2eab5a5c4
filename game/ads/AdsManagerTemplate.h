#pragma once

#include "engine/core/Template.h"

namespace game {

// The ad manager's scene object, "AdsManager", configured from content/data/ads.json. The
// splash scene (0) creates it; it survives every scene load after that.
engine::TemplateRef AdsManagerTemplate();

}  // namespace game
