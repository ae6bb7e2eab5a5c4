/*
 * Turns the font size into whole pixels and hands the label to the painter. An optional text is
 * first set through Fonts and skipped if it does not fit.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Fonts.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIScreen.h"

namespace engine {

void Text::Draw(UIPainter& painter, const Placement& at) const {
    const int px = static_cast<int>(
        std::lround(static_cast<float>(fontSize) * at.canvasScale * UIScreen::textScale()));
    const bool bold = style == Style::Bold;
    // A tagline that has no room is left out rather than spilled.
    if (optional) {
        // Dividing by the scale restores the full size, so a popup at scale 0.25 with a 50 pixel
        // rectangle is measured at 200; the tiny minimum avoids dividing by zero.
        const TextLayout set =
            Fonts::Set(text_, font, bold, px, at.rect.width() / std::max(1e-6f, at.scale.x),
                       at.rect.height() / std::max(1e-6f, at.scale.y));
        if (!set.fits || set.brokeWords) return;
    }
    painter.Label(text_, font, bold, px, drawColor(at), at.rect, alignment, at.scale);
}

}  // namespace engine
