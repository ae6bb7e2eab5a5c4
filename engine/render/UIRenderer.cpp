#include "engine/render/UIRenderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DialogKit.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DialogLayout.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIScreen.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color Grey(float v, float a = 1) {
    return {v, v, v, a};
}

// Where a ray from the rectangle's centre at `angle` (radians, 0 right, counter-clockwise)
// leaves it.
Vec2 RimPoint(const ScreenRect& r, float angle) {
    const Vec2 c = r.center();
    const float hw = r.width() / 2, hh = r.height() / 2;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float t = std::min(std::abs(cs) > 1e-6f ? hw / std::abs(cs) : 1e9f,
                             std::abs(sn) > 1e-6f ? hh / std::abs(sn) : 1e9f);
    return c + Vec2(cs, sn) * t;
}

ScreenRect Fit(const ScreenRect& r, float aspect) {
    if (aspect <= 0 || r.empty()) return r;
    const float ra = r.width() / r.height();
    const Vec2 c = r.center();
    if (ra > aspect) {
        const float w = r.height() * aspect;
        return {c.x - w / 2, r.y0, c.x + w / 2, r.y1};
    }
    const float h = r.width() / aspect;
    return {r.x0, c.y - h / 2, r.x1, c.y + h / 2};
}

}  // namespace

void UIRenderer::SetDefaultFontFolder(const std::string& folder) {
    Fonts::SetDefaultFolder(folder);
}

UIRenderer::UIRenderer() = default;

UIRenderer::~UIRenderer() {
    for (auto& [key, t] : texts_) glDeleteTextures(1, &t.texture);
    if (videoTex_) glDeleteTextures(1, &videoTex_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UIRenderer::Init(bool desktopGL, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("text: ") + TTF_GetError();
        return false;
    }
    if (!program_.Build(kVertex, kFragment, desktopGL, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    return true;
}

void UIRenderer::Use(unsigned texture) {
    if (texture != current_) Flush();
    current_ = texture;
}

void UIRenderer::Flush() {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, current_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

// uv0 and uv1 are texture fractions with the origin at the picture's bottom-left; textures
// are stored top row first, hence the flip.
void UIRenderer::Rect(const ScreenRect& r, const Color& c, unsigned texture, Vec2 uv0, Vec2 uv1) {
    if (r.empty() || c.a <= 0) return;
    Use(texture);
    const float t0 = 1 - uv0.y, t1 = 1 - uv1.y;
    const Vertex a{r.x0, r.y0, uv0.x, t0, c.r, c.g, c.b, c.a};
    const Vertex b{r.x1, r.y0, uv1.x, t0, c.r, c.g, c.b, c.a};
    const Vertex d{r.x1, r.y1, uv1.x, t1, c.r, c.g, c.b, c.a};
    const Vertex e{r.x0, r.y1, uv0.x, t1, c.r, c.g, c.b, c.a};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void UIRenderer::Fan(Vec2 center, const std::vector<Vec2>& rim, const ScreenRect& r, const Color& c,
                     unsigned texture) {
    if (rim.size() < 2 || c.a <= 0) return;
    Use(texture);
    auto vertex = [&](Vec2 p) {
        const float u = (p.x - r.x0) / r.width(), v = (p.y - r.y0) / r.height();
        return Vertex{p.x, p.y, u, 1 - v, c.r, c.g, c.b, c.a};
    };
    for (size_t i = 0; i + 1 < rim.size(); ++i)
        vertices_.insert(vertices_.end(), {vertex(center), vertex(rim[i]), vertex(rim[i + 1])});
}

const UIRenderer::TextTexture* UIRenderer::Rendered(const std::string& text,
                                                    const std::string& font, bool bold,
                                                    int pixelSize) {
    const std::string key =
        font + '\x1f' + (bold ? "b" : "n") + std::to_string(pixelSize) + '\x1f' + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Fonts::Open(font, bold, pixelSize);
    if (!f) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                    static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    TextTexture t;
    t.texture = TextureCache::Upload(0, pixels.data(), rgba->w, rgba->h, false, false);
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame_;
    SDL_FreeSurface(rgba);
    return &(texts_[key] = t);
}

void UIRenderer::Label(const std::string& text, const std::string& font, bool bold, int pixelSize,
                       const Color& c, const ScreenRect& r, Text::Alignment align, Vec2 scale) {
    if (text.empty() || c.a <= 0 || scale.x <= 0 || scale.y <= 0) return;
    pixelSize = std::clamp(pixelSize, 4, 400);
    // Set at the object's full size, drawn at its current scale.
    const float w = r.width() / scale.x, h = r.height() / scale.y;
    const TextLayout set = Fonts::Set(text, font, bold, pixelSize, w, h);
    const int row = static_cast<int>(align) / 3;
    const float top = row == 0 ? 0 : row == 1 ? (h - set.height) / 2 : h - set.height;
    if (!Fonts::Open(font, bold, set.pixelSize)) {
        // No font at all: a bar where the text would be, so the layout still shows.
        const float bh = static_cast<float>(pixelSize) * scale.y * 0.6f;
        const float y = row == 0 ? r.y1 - bh : row == 1 ? r.center().y - bh / 2 : r.y0;
        Rect({r.x0, y, r.x1, y + bh}, Color{c.r, c.g, c.b, c.a * 0.5f}, white_);
        return;
    }
    for (size_t i = 0; i < set.lines.size(); ++i) {
        const float lineX = set.LineX(i, 0, w, align);
        const float lineTop = top + set.lineHeight * static_cast<float>(i);
        for (const TextLayout::Run& run : set.lines[i].runs) {
            const TextTexture* t = Rendered(run.text, font, bold, set.pixelSize);
            if (!t) continue;
            const float x = std::round(r.x0 + (lineX + run.x) * scale.x);
            const float y1 = std::round(r.y1 - lineTop * scale.y);
            Rect({x, y1 - static_cast<float>(t->height) * scale.y,
                  x + static_cast<float>(t->width) * scale.x, y1},
                 c, t->texture);
        }
    }
}

void UIRenderer::DrawCanvases(TextureCache& textures) {
    const auto elements = UILayout::Collect();
    // Tints of graphics that a control shows its state with, and check marks that are off.
    std::map<const Graphic*, Color> tints;
    std::set<const Graphic*> hidden;
    for (const auto& e : elements) {
        for (Selectable* s : e.object->GetComponents<Selectable>())
            if (const Graphic* g = s->targetGraphic.get()) tints[g] = s->stateTint();
        if (Toggle* t = e.object->GetComponent<Toggle>(); t && !t->isOn())
            if (const Graphic* g = t->graphic.get()) hidden.insert(g);
    }
    for (const auto& e : elements) {
        const GameObject& o = *e.object;
        const ScreenRect& r = e.rect;
        const float canvasScale = e.canvas->ScaleFactor();
        const Vec2 scale = e.pixelsPerUnit / canvasScale;  // the object's own scale, from 1
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (g && hidden.count(g)) continue;
            Color color = g ? g->drawColor() : Color{};
            if (g)
                if (auto it = tints.find(g); it != tints.end()) color = Mul(color, it->second);
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                const unsigned tex = textures.Get(img->sprite.texture);
                ScreenRect area = r;
                if (img->preserveAspect && !img->sprite.empty())
                    if (const auto* pic = TextureRegistry::Find(img->sprite.texture);
                        pic && pic->height > 0) {
                        const Vec2 span = img->sprite.uvMax - img->sprite.uvMin;
                        area =
                            Fit(r, static_cast<float>(pic->width) * span.x /
                                       std::max(1e-6f, static_cast<float>(pic->height) * span.y));
                    }
                const Vec2 uv0 = img->sprite.empty() ? Vec2(0) : img->sprite.uvMin;
                const Vec2 uv1 = img->sprite.empty() ? Vec2(1) : img->sprite.uvMax;
                if (img->type == Image::Type::Simple || img->fillAmount() >= 1) {
                    Rect(area, color, tex, uv0, uv1);
                } else if (img->fillMethod == Image::FillMethod::Horizontal ||
                           img->fillMethod == Image::FillMethod::Vertical) {
                    // A bar: the filled share of the rectangle and of the picture, along one
                    // axis, from the origin's end.
                    const bool horizontal = img->fillMethod == Image::FillMethod::Horizontal;
                    float ScreenRect::*lo = horizontal ? &ScreenRect::x0 : &ScreenRect::y0;
                    float ScreenRect::*hi = horizontal ? &ScreenRect::x1 : &ScreenRect::y1;
                    const int axis = horizontal ? 0 : 1;
                    const float f = img->fillAmount();
                    ScreenRect part = area;
                    Vec2 p0 = uv0, p1 = uv1;
                    if (img->fillOrigin == 1) {
                        part.*lo = area.*hi - (area.*hi - area.*lo) * f;
                        p0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
                    } else {
                        part.*hi = area.*lo + (area.*hi - area.*lo) * f;
                        p1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
                    }
                    Rect(part, color, tex, p0, p1);
                } else if (img->fillAmount() > 0) {
                    // Origins: 0 bottom, 1 right, 2 top, 3 left.
                    const float kPi = 3.14159265f;
                    const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};
                    const float start = starts[std::clamp(img->fillOrigin, 0, 3)];
                    const float sweep =
                        2 * kPi * img->fillAmount() * (img->fillClockwise ? -1.0f : 1.0f);
                    const int steps = std::max(2, static_cast<int>(64 * img->fillAmount()));
                    std::vector<Vec2> rim;
                    for (int i = 0; i <= steps; ++i)
                        rim.push_back(RimPoint(area, start + sweep * static_cast<float>(i) /
                                                                 static_cast<float>(steps)));
                    Fan(area.center(), rim, area, color, tex);
                }
            } else if (auto* raw = dynamic_cast<const RawImage*>(c.get())) {
                const Vec4 uv = raw->uvRect;
                Rect(r, color, textures.Get(raw->texture), {uv.x, uv.y},
                     {uv.x + uv.z, uv.y + uv.w});
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                const int px = static_cast<int>(std::lround(static_cast<float>(text->fontSize) *
                                                            canvasScale * UIScreen::textScale()));
                // A tagline that has no room is left out rather than spilled.
                if (text->optional) {
                    const TextLayout set =
                        Fonts::Set(text->text(), text->font, text->style == Text::Style::Bold, px,
                                   r.width() / std::max(1e-6f, scale.x),
                                   r.height() / std::max(1e-6f, scale.y));
                    if (!set.fits || set.brokeWords) continue;
                }
                Label(text->text(), text->font, text->style == Text::Style::Bold, px, color, r,
                      text->alignment, scale);
            } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
                // The share of the track filled up to the handle, which stands full height: the
                // value reads at a glance, and its number (a child text) exactly.
                const Color tint = slider->stateTint();
                const float x = r.x0 + r.width() * slider->normalizedValue();
                Rect(r, Mul(Grey(0.1f, 0.9f), tint), white_);
                Color fill = slider->fillColor;
                fill.a *= 0.55f;
                const float steps = slider->maxValue() - slider->minValue();
                if (slider->wholeNumbers && steps >= 1 && steps <= 6) {
                    // A choice of a few: one segment a choice along the row, the chosen one
                    // lit, so a finger sees where to tap for each.
                    const int n = static_cast<int>(steps) + 1;
                    const int chosen =
                        static_cast<int>(std::lround(slider->value() - slider->minValue()));
                    const float w = r.width() / static_cast<float>(n);
                    const float bar = std::max(3.0f, r.height() * 0.08f);
                    const float gap = std::max(2.0f, 2 * canvasScale * scale.x);
                    for (int i = 0; i < n; ++i) {
                        const ScreenRect seg{r.x0 + w * static_cast<float>(i) + gap, r.y0 + gap,
                                             r.x0 + w * static_cast<float>(i + 1) - gap,
                                             r.y0 + gap + bar};
                        if (i == chosen) {
                            Color soft = fill;
                            soft.a *= 0.45f;
                            Rect({seg.x0, r.y0, seg.x1, r.y1}, Mul(soft, tint), white_);
                        }
                        Rect(seg, Mul(i == chosen ? slider->fillColor : Grey(0.3f, 0.9f), tint),
                             white_);
                    }
                } else {
                    Rect({r.x0, r.y0, x, r.y1}, Mul(fill, tint), white_);
                    const float half = std::max(2.0f, 3 * canvasScale * scale.x);
                    Rect({x - half, r.y0, x + half, r.y1}, Mul(slider->handleColor, tint), white_);
                }
            } else if (auto* toggle = dynamic_cast<const Toggle*>(c.get());
                       toggle && !toggle->graphic) {
                const float side = std::min(r.width(), r.height());
                const ScreenRect box{r.x0, r.center().y - side / 2, r.x0 + side,
                                     r.center().y + side / 2};
                Rect(box, Mul(Grey(0.85f), toggle->stateTint()), white_);
                if (toggle->isOn()) {
                    const float in = side * 0.22f;
                    Rect({box.x0 + in, box.y0 + in, box.x1 - in, box.y1 - in}, Grey(0.1f), white_);
                }
            } else if (auto* drop = dynamic_cast<const Dropdown*>(c.get())) {
                if (!drop->captionText)
                    Label(drop->captionString(), "", false,
                          static_cast<int>(
                              std::lround(std::min(28.0f * canvasScale, r.height() * 0.6f))),
                          Mul(Grey(0.95f), drop->stateTint()),
                          {r.x0 + 12, r.y0, r.x1 - r.height(), r.y1}, Text::Alignment::MiddleLeft,
                          scale);
                const float s = r.height() * 0.25f;
                const Vec2 a{r.x1 - r.height() * 0.5f, r.center().y};
                Fan(a,
                    {{a.x + s, a.y + s * 0.5f}, {a.x, a.y - s * 0.5f}, {a.x - s, a.y + s * 0.5f}},
                    r, Grey(0.9f), white_);
            } else if (auto* stick = dynamic_cast<const TouchStick*>(c.get())) {
                // A floating stick is drawn where the thumb landed, or faintly at rest.
                const float radius = stick->radiusOnScreen();
                const Vec2 c = stick->centerOnScreen();
                const Vec2 k = c + stick->knob() * radius;
                Rect({c.x - radius, c.y - radius, c.x + radius, c.y + radius},
                     Grey(1, stick->isPressed() ? 0.16f : 0.1f), textures.Get("ui/circle"));
                Rect({k.x - radius * 0.45f, k.y - radius * 0.45f, k.x + radius * 0.45f,
                      k.y + radius * 0.45f},
                     Grey(1, stick->isPressed() ? 0.45f : 0.3f), textures.Get("ui/circle"));
            } else if (auto* key = dynamic_cast<const TouchButton*>(c.get());
                       key && !o.GetComponent<Graphic>()) {
                Rect(r, Grey(1, key->isPressed() ? 0.35f : 0.18f), textures.Get("ui/circle"));
                Label(key->label, "", true,
                      static_cast<int>(std::lround(r.height() * 0.3f / std::max(0.01f, scale.y))),
                      Grey(1, 0.8f), r, Text::Alignment::MiddleCenter, scale);
            }
        }
    }
}

void UIRenderer::DrawFocus(const ScreenRect& r) {
    // A warm ring just outside the control, thick enough to see on a phone at arm's length.
    const float w = std::max(2.0f, UIScreen::Dp(3));
    const Color ring{1.0f, 0.78f, 0.35f, 1};
    Rect({r.x0 - w, r.y1, r.x1 + w, r.y1 + w}, ring, white_);
    Rect({r.x0 - w, r.y0 - w, r.x1 + w, r.y0}, ring, white_);
    Rect({r.x0 - w, r.y0, r.x0, r.y1}, ring, white_);
    Rect({r.x1, r.y0, r.x1 + w, r.y1}, ring, white_);
}

void UIRenderer::DrawDropdownList(TextureCache&) {
    Dropdown* d = EventSystem::expandedDropdown();
    if (!d) return;
    const auto rows = EventSystem::DropdownItemRects(*d);
    const int focus = UINavigation::visible() ? UINavigation::dropdownFocus() : -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == d->value();
        Rect(rows[i], chosen ? Grey(0.32f, 0.97f) : Grey(0.16f, 0.97f), white_);
        Label(d->options[i], "", false, static_cast<int>(rows[i].height() * 0.5f), Grey(0.95f),
              {rows[i].x0 + 12, rows[i].y0, rows[i].x1 - 12, rows[i].y1},
              Text::Alignment::MiddleLeft, {1, 1});
        if (static_cast<int>(i) == focus) DrawFocus(rows[i]);
    }
}

void UIRenderer::DrawVideo() {
    if (!VideoPlayer::IsShowing()) return;
    const ScreenRect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    Rect(screen, Grey(0), white_);
    VideoFrameView f;
    if (!VideoPlayer::CurrentFrame(f) || !f.pixels || f.width <= 0 || f.height <= 0) return;
    if (f.serial != videoSerial_ || !videoTex_) {
        Flush();
        videoTex_ = TextureCache::Upload(videoTex_, f.pixels, f.width, f.height, false, false);
        videoSerial_ = f.serial;
    }
    Rect(Fit(screen, static_cast<float>(f.width) / static_cast<float>(f.height)), Grey(1),
         videoTex_);
}

void UIRenderer::DrawDialogs(TextureCache&) {
    for (const DialogKit::Dialog& d : DialogKit::open()) {
        const DialogLayout l = DialogLayout::For(d);
        const int px = static_cast<int>(l.textPixels);
        Rect({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, Grey(0, 0.55f),
             white_);
        Rect({l.box.x0 - 2, l.box.y0 - 2, l.box.x1 + 2, l.box.y1 + 2}, Grey(0.45f), white_);
        Rect(l.box, Grey(0.13f), white_);
        Label(d.title, "", true, px, Grey(1), l.title, Text::Alignment::MiddleCenter, {1, 1});
        Label(d.message, "", false, px * 4 / 5, Grey(0.85f), l.message,
              Text::Alignment::MiddleCenter, {1, 1});
        const bool top = &d == &DialogKit::open().back();
        const int focus = top && UINavigation::visible() ? UINavigation::dialogFocus() : -1;
        for (size_t i = 0; i < d.buttons.size(); ++i) {
            Rect(l.buttons[i], Grey(0.27f), white_);
            Label(d.buttons[i].label, "", true, px * 4 / 5, Grey(1), l.buttons[i],
                  Text::Alignment::MiddleCenter, {1, 1});
            if (static_cast<int>(i) == focus) DrawFocus(l.buttons[i]);
        }
    }
}

void UIRenderer::Draw(int width, int height, TextureCache& textures) {
    width_ = width;
    height_ = height;
    white_ = textures.white();
    drawCalls_ = 0;
    ++frame_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    current_ = white_;

    DrawCanvases(textures);
    // The keyboard's and controller's focus, over the control it is on (nothing lies over
    // that control's middle, or it could not have the focus).
    if (UINavigation::visible())
        if (const Selectable* focus = UINavigation::focused())
            DrawFocus(UILayout::ScreenRectOf(focus->gameObject()));
    DrawDropdownList(textures);
    DrawVideo();
    DrawDialogs(textures);
    Flush();

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Texts not drawn for a while go, so changing labels do not pile up.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            glDeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
