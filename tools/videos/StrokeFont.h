#pragma once

#include <string>
#include <vector>

#include "tools/videos/Canvas.h"

namespace videos {

// A small geometric capital alphabet drawn as strokes, enough for the brand names. Glyphs are
// designed on a grid 4 units wide and 6 tall; curves are smoothed polylines.
class StrokeFont {
  public:
    struct Letter {
        std::vector<Polyline> strokes;  // pixels
        Point centre;                   // pixels
    };

    // Lays `text` out centred on `centre`, capitals `capHeight` pixels tall, with `tracking`
    // extra pixels between letters. Characters the font lacks are left as spaces.
    static std::vector<Letter> Layout(const std::string& text, Point centre, float capHeight,
                                      float tracking);
    // Width in pixels that Layout would give.
    static float Measure(const std::string& text, float capHeight, float tracking);
};

}  // namespace videos
