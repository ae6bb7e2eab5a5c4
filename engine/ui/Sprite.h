#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// A picture cut out of a texture: the texture's name (see TextureRegistry) and the part of it
// the sprite covers, as fractions of the texture (0..1, origin bottom-left). Several sprites
// may share one texture (an atlas).
struct Sprite {
    std::string texture;
    Vec2 uvMin{0, 0};
    Vec2 uvMax{1, 1};

    bool empty() const { return texture.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
