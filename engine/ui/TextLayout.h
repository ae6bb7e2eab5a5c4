#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

namespace engine {

// How a text is set in its rectangle: broken into lines at the rectangle's width (at spaces, or
// inside a word too long for a line), tabs moved on to the next tab stop, and the font made
// smaller where the whole text would not fit otherwise (down to a floor, never up). Drawing
// and the layout checks both use it, so what is measured is what is drawn.
//
// Sizes are pixels. A tab stop falls every `tabStops` pixels from the start of the line (two
// em by default), so "coins earned:\t\t100" and "total coins:\t\t\t350" put their numbers
// in one column.
struct TextLayout {
    struct Run {
        std::string text;  // no tabs, no line breaks
        float x = 0;       // from the start of the line
        float width = 0;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
    };
    std::vector<Line> lines;
    int pixelSize = 0;  // the font size the text is set at
    float lineHeight = 0;
    float width = 0, height = 0;  // the block's extent
    bool fits = true;             // within the box it was set for
    bool brokeWords = false;      // a word had to be broken inside to fit (at the floor)

    // Measures a string (no tabs or breaks) at a font size: its advance width in pixels.
    using Measure = std::function<float(const std::string& text, int pixelSize)>;
    // The distance from one baseline to the next at a font size.
    using LineSkip = std::function<float(int pixelSize)>;

    // Sets `text` at `pixelSize`, wrapped at `wrapWidth` (<= 0: no wrapping). A word wider than
    // a line is broken inside with `breakWords`, else left whole (and wider than the line).
    static TextLayout Set(const std::string& text, int pixelSize, float wrapWidth,
                          const Measure& measure, const LineSkip& lineSkip, bool breakWords = true);
    // The largest size from `pixelSize` down to `minPixelSize` at which the text fits a box of
    // width x height with its words whole; at the floor, words broken where they must be,
    // when none does (`fits` then tells whether even that fits).
    static TextLayout Fit(const std::string& text, int pixelSize, int minPixelSize, float width,
                          float height, const Measure& measure, const LineSkip& lineSkip);

    // Where line `i` starts in a box from x0 to x1, by the alignment's column.
    float LineX(size_t i, float x0, float x1, Text::Alignment align) const;
};

}  // namespace engine
