#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A whole texture (or the uvRect part of it) stretched over the rectangle, whatever sprites
// are cut from it.
class RawImage : public Graphic {
  public:
    std::string texture;      // a TextureRegistry name; empty draws the plain colour
    Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height as fractions of the texture

    void Draw(UIPainter& painter, const Placement& at) const override;
};

}  // namespace engine
