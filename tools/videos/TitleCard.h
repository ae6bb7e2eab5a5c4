#pragma once

#include <string>
#include <vector>

#include "tools/videos/Canvas.h"
#include "tools/videos/Sting.h"

namespace videos {

// One brand's splash: its colours, its mark and its sting.
struct BrandLook {
    enum class Mark {
        Chevron,  // a V cut in two strokes, drawn on from its arms to its point
        Diamond,  // a square turned on its corner that spins and settles, a dot inside
        Hexagon,  // a hexagon ring traced round, a smaller one turning inside
    };

    std::string file;      // "vantoro.mp4"
    std::string name;      // the word mark, in capitals
    float seconds = 3.0f;  // length of the clip
    Rgb top, bottom;       // background gradient
    Rgb accent;            // the mark and the rule under the name
    Rgb ink;               // the name
    Mark mark = Mark::Chevron;
    Sting::Kind sting = Sting::Kind::LowSwell;
};

// Draws a brand's title card at any instant: the mark draws itself on, the name's letters rise
// in one after another while the spacing slowly opens, a light passes over them, and the card
// fades in from black and out to black.
class TitleCard {
  public:
    TitleCard(BrandLook look, int width, int height);

    void Draw(Canvas& canvas, float t) const;
    // Overall brightness at `t` (the fades), 0..1.
    float Brightness(float t) const;

    const BrandLook& look() const { return look_; }

  private:
    void DrawMark(Canvas& canvas, float t) const;
    void DrawName(Canvas& canvas, float t) const;

    BrandLook look_;
    int width_;
    int height_;
    std::vector<Rgb> background_;
};

}  // namespace videos
