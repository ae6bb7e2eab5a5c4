/*
 * Draws the uvRect part of a texture, turning its width and height into the far corner.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UIPainter.h"

namespace engine {

void RawImage::Draw(UIPainter& painter, const Placement& at) const {
    painter.Rect(at.rect, drawColor(at), texture, {uvRect.x, uvRect.y},
                 {uvRect.x + uvRect.z, uvRect.y + uvRect.w});
}

}  // namespace engine
