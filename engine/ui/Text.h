#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A text label. Drawn with the named font (a TrueType file; empty picks the default free
// font), wrapped to the rectangle's width, and placed by the alignment.
class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class Style { Normal, Bold };

    int fontSize = 28;  // canvas units  [Limit: >= 1]
    Alignment alignment = Alignment::MiddleCenter;
    Style style = Style::Normal;
    std::string font;  // file name or path of a .ttf; empty: the default font
    // A decorative text (a tagline, a label beside an icon): left out where its rectangle
    // cannot hold it at the smallest readable size with its words whole, instead of spilling
    // over what is next to it or breaking a word in two.
    bool optional = false;

    Text() { raycastTarget = false; }
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    void Draw(UIPainter& painter, const Placement& at) const override;

  private:
    std::string text_;
};

}  // namespace engine
