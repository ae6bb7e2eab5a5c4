#pragma once

#include "engine/core/Template.h"

namespace game {

// The poster-ad manager's object, "PosterAdsManager": a canvas over the menus carrying
// PosterAdsManager with three posters for the maker's other apps and its dialog template,
// "PosterAdDialoug". The pictures are drawn in code and registered as textures on first use.
engine::TemplateRef PosterAdsManagerTemplate();
engine::TemplateRef PosterAdDialougTemplate();

}  // namespace game
