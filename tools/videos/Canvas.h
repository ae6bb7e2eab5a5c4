#pragma once

#include <cstdint>
#include <vector>

namespace videos {

struct Rgb {
    float r = 0, g = 0, b = 0;  // linear-ish 0..1
};

struct Point {
    float x = 0, y = 0;  // pixels, y down
};

using Polyline = std::vector<Point>;

// A picture being drawn: float colour, anti-aliased strokes with a soft glow, discs.
class Canvas {
  public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Copies a prepared background (width * height pixels).
    void Fill(const std::vector<Rgb>& background);
    // A round-capped stroke along `line`, `thickness` pixels wide, covering `alpha` of what is
    // under it; a glow of `glowRadius` pixels around it adds light at `glowAlpha`.
    void Stroke(const Polyline& line, float thickness, Rgb color, float alpha, float glowRadius = 0,
                float glowAlpha = 0);
    // A filled disc with a soft edge and an optional glow.
    void Disc(Point centre, float radius, Rgb color, float alpha, float glowRadius = 0,
              float glowAlpha = 0);
    // RGBA8 with every channel scaled by `brightness` (fades).
    void ToRgba(std::vector<uint8_t>& out, float brightness) const;

  private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
    std::vector<float> core_;  // scratch coverage, reused between strokes
    std::vector<float> glow_;
};

// The part of `line` from its start that is `fraction` (0..1) of its length: strokes that draw
// themselves on.
Polyline PartOf(const Polyline& line, float fraction);

}  // namespace videos
