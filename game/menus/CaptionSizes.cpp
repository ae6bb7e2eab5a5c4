/*
 * Gathers the captions on show together with the place each one has, and goes no further while
 * that record matches the last one measured. After a change it bisects whole pixel sizes for the
 * largest at which each caption stands on one line, then gives them all the smallest result,
 * turned back into canvas units.
 */
#include "game/menus/CaptionSizes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"

namespace game {

void CaptionSizes::LateUpdate() {
    struct Shown {
        engine::Text* text;
        engine::ScreenRect rect;
        float pixelsPerUnit;  // the canvas's, times the player's text scale
    };
    std::vector<Shown> shown;
    std::vector<float> seen{static_cast<float>(engine::UIScreen::revision())};
    for (const engine::Ref<engine::Text>& ref : captions) {
        engine::Text* t = ref.get();
        if (!t || !t->isActiveAndEnabled()) continue;
        const engine::UILayout::Element e = engine::UILayout::ElementOf(t->gameObject());
        if (!e.canvas || e.rect.empty()) continue;
        shown.push_back({t, e.rect, e.canvas->ScaleFactor() * engine::UIScreen::textScale()});
        // The running count goes in with each caption's measures, so the record also changes when
        // a caption appears or goes.
        seen.insert(seen.end(), {static_cast<float>(shown.size()), e.rect.width(), e.rect.height(),
                                 shown.back().pixelsPerUnit});
    }
    if (seen == seen_) return;
    seen_ = seen;
    if (shown.empty()) return;

    const auto oneLine = [](const Shown& s, int px) {
        const engine::TextLayout set = engine::Fonts::Set(
            s.text->text(), s.text->font, s.text->style == engine::Text::Style::Bold, px,
            s.rect.width(), s.rect.height());
        // A fit counts only when the layout kept the pixel size asked for; one set smaller would
        // mislead the search.
        return set.fits && set.pixelSize == px && set.lines.size() <= 1;
    };
    const float floorPx = engine::UIScreen::Dp(12);
    float common = static_cast<float>(authoredSize);  // canvas units
    for (const Shown& s : shown) {
        // The largest whole pixel size at which this one stands on one line.
        int lo = std::max(1, static_cast<int>(std::ceil(floorPx)));
        int hi = static_cast<int>(std::lround(static_cast<float>(authoredSize) * s.pixelsPerUnit));
        if (hi < lo || !oneLine(s, lo)) {
            common = 0;
            break;
        }
        // The size at lo is known to fit. Rounding mid up keeps the loop moving: with lo 20 and hi
        // 21, rounding down would try 20 for ever.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (oneLine(s, mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        // Pixels go back to canvas units: at 1.5 pixels per unit, 33 px becomes 22 units.
        common = std::min(common, static_cast<float>(lo) / s.pixelsPerUnit);
    }
    // Whole canvas units, rounded down so every one still fits; left alone where none can.
    const int size =
        common > 0 ? std::clamp(static_cast<int>(std::floor(common)), 1, authoredSize) : 0;
    for (const Shown& s : shown) s.text->fontSize = size > 0 ? size : authoredSize;
}

}  // namespace game
