/*
 * Turns a dialog and the area it may use into pixel rectangles. It works inward from a centred box
 * whose y grows upward: the title hangs from the top edge, the buttons stand on the bottom one,
 * and the message gets what is left between. The one-argument form only takes area and unit from
 * the current screen and passes them on.
 */
#include "engine/ui/DialogLayout.h"

#include <algorithm>

#include "engine/ui/UIScreen.h"

namespace engine {

DialogLayout DialogLayout::For(const DialogKit::Dialog& dialog) {
    // The canvases' unit: the frame's height in 720 parts, at least 0.75 dp.
    const float unit =
        std::max(UIScreen::frame().height() / 720.0f, 0.75f * UIScreen::pixelsPerDp());
    return For(dialog, UIScreen::modalArea(), unit);
}

DialogLayout DialogLayout::For(const DialogKit::Dialog& dialog, const ScreenRect& area,
                               float unit) {
    DialogLayout l;
    const float w = area.width(), h = area.height();
    const float boxW = std::min(w * 0.92f, 640 * unit);
    const float boxH = std::min(h * 0.96f, 300 * unit);
    l.textPixels = 26 * unit * UIScreen::textScale();
    const Vec2 c = area.center();
    l.box = {c.x - boxW / 2, c.y - boxH / 2, c.x + boxW / 2, c.y + boxH / 2};
    const float pad = 24 * unit;
    l.title = {l.box.x0 + pad, l.box.y1 - pad - 40 * unit, l.box.x1 - pad, l.box.y1 - pad};
    const float buttonH = 64 * unit;
    const float buttonsTop = l.box.y0 + pad + buttonH;
    l.message = {l.box.x0 + pad, buttonsTop + pad * 0.5f, l.box.x1 - pad, l.title.y0 - pad * 0.5f};
    // Counting at least one button keeps the division below defined for a dialog without any. With
    // unit 1, a 640 wide box and two buttons, each is (640 - 48 - 16) / 2 = 288 wide.
    const size_t n = std::max<size_t>(1, dialog.buttons.size());
    const float gap = 16 * unit;
    const float each = (boxW - 2 * pad - gap * static_cast<float>(n - 1)) / static_cast<float>(n);
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
        const float x0 = l.box.x0 + pad + static_cast<float>(i) * (each + gap);
        l.buttons.push_back({x0, l.box.y0 + pad, x0 + each, buttonsTop});
    }
    return l;
}

int DialogLayout::ButtonAt(Vec2 p) const {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].Contains(p)) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
