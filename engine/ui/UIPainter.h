#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/Text.h"

namespace engine {

// What a widget draws itself with (UIWidget::Draw): rectangles, fans and set text in screen
// pixels, each over what was drawn before it. The UI renderer implements it; a widget never
// sees GL. Pictures are named as TextureRegistry names them; an empty name draws plain colour.
class UIPainter {
  public:
    virtual ~UIPainter() = default;

    // `r` filled with `texture` between the texture fractions uv0 and uv1 (origin at the
    // picture's bottom-left), tinted by `c`.
    virtual void Rect(const ScreenRect& r, const Color& c, const std::string& texture = {},
                      Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1}) = 0;
    // A fan of triangles from `center` through the `rim` points in order; the texture is
    // mapped over `r`.
    virtual void Fan(Vec2 center, const std::vector<Vec2>& rim, const ScreenRect& r, const Color& c,
                     const std::string& texture = {}) = 0;
    // `text` set into `r` (wrapped, tabs at their stops, shrunk to fit); pixelSize is the glyph
    // height at the object's full size, `scale` how far the object has grown (a popup scaling
    // in).
    virtual void Label(const std::string& text, const std::string& font, bool bold, int pixelSize,
                       const Color& c, const ScreenRect& r, Text::Alignment align, Vec2 scale) = 0;
    // A registered picture's size in pixels; 0 by 0 when there is none of that name.
    virtual Vec2 PictureSize(const std::string& texture) const = 0;
};

// The widgets' colours: a grey of brightness `v`, and one colour tinting another channel by
// channel.
inline Color Grey(float v, float a = 1) {
    return {v, v, v, a};
}
inline Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
