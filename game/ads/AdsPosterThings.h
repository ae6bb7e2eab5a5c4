#pragma once

#include <string>

#include "engine/ui/Sprite.h"

namespace game {

// One authored poster advertising another of the maker's apps.
struct AdsPosterThings {
    engine::Sprite DialogueImage;     // the poster picture
    engine::Sprite CrossButtonImage;  // the close button's picture
    engine::Sprite LinkButtonImage;   // the link button's picture
    std::string GameLink;             // opened by the link button: the app's store page
};

}  // namespace game
