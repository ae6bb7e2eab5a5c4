/*
 * Turns the interface into batched GL triangles: canvases, focus ring, open dropdown list, video
 * and dialogs, from back to front. Draw sets the GL state and runs these passes, which end in
 * Rect, Fan and Label; those append vertices in screen pixels, y upwards. Use flushes the batch
 * when the texture changes, so neighbours with the same texture share a draw call and the order of
 * calls stays the order on screen. Plain colours and the texts that fit share one atlas, which
 * Rendered fills through Place and ResetAtlas empties. Init must succeed before the first Draw.
 */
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
#include "engine/render/GpuMemory.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DialogLayout.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UIWidget.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

namespace {

// Maps pixels counted from the bottom-left corner to GL's -1..1: on a screen 1280 wide, x = 320
// gives 0.25 * 2 - 1 = -0.5.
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

// The texel is multiplied by the vertex colour, so a white texel shows that colour unchanged,
// which is how plain rectangles and white-rendered text get theirs.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

}  // namespace

void UIRenderer::SetDefaultFontFolder(const std::string& folder) {
    Fonts::SetDefaultFolder(folder);
}

UIRenderer::UIRenderer() = default;

UIRenderer::~UIRenderer() {
    // Texts in the atlas carry the atlas's own GL name, which is deleted once below; only texts
    // with a separate texture are deleted here.
    for (auto& [key, t] : texts_)
        if (!t.inAtlas) GpuMemory::DeleteTextures(1, &t.texture);
    GpuMemory::DeleteTextures(1, &atlas_);
    GpuMemory::DeleteTextures(1, &videoTex_);
    GpuMemory::DeleteBuffers(1, &vbo_);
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
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call, so both are bound first. Flush later refills the same buffer,
    // and the layout stays valid.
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

    // The atlas: one byte of coverage a texel, read as white at that alpha. Its corner is a
    // solid block that the plain-colour rectangles sample, so they need no texture of their own.
    const std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows here are one byte a texel; with the usual alignment of 4, GL would expect padding after
    // rows whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 clear.data());
    GpuMemory::SetTexture(atlas_, GpuMemory::ImageBytes(kAtlasSize, kAtlasSize, 1));
    const std::vector<uint8_t> solid(kWhiteBlock * kWhiteBlock, 255);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteBlock, kWhiteBlock, GL_RED, GL_UNSIGNED_BYTE,
                    solid.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glBindTexture(GL_TEXTURE_2D, 0);
    ResetAtlas();
    // ResetAtlas has just noted the current frame as one in which the atlas was emptied. Setting
    // it to -1 takes that back, since this call was only the set-up.
    atlasResetFrame_ = -1;
    return true;
}

// Finds room for a w x h block by filling shelves from left to right, and returns its top-left
// texel in x and y. Space is not given back block by block; ResetAtlas frees it all at once. False
// means that no shelf fits and no new one can be opened.
bool UIRenderer::Place(int w, int h, int& x, int& y) {
    if (w > kAtlasSize || h > kAtlasSize) return false;
    // The lowest shelf that takes it without wasting much height, else a new one.
    Shelf* best = nullptr;
    // The height limit keeps small texts off tall shelves: a block 20 high accepts shelves from 20
    // to 20 + 5 + 2 = 27. Among these the lowest wins.
    for (Shelf& shelf : shelves_)
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.x + w <= kAtlasSize &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (atlasTop_ + h > kAtlasSize) return false;
        // The new shelf takes the height of its first block and keeps it until the atlas is
        // emptied.
        shelves_.push_back({atlasTop_, h, 0});
        atlasTop_ += h;
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

void UIRenderer::ResetAtlas() {
    Flush();  // what is queued reads the atlas as it is now
    // These entries point at places that are about to be given to other texts. Once erased, a text
    // is rendered and placed again when it is next drawn.
    for (auto it = texts_.begin(); it != texts_.end();)
        it = it->second.inAtlas ? texts_.erase(it) : std::next(it);
    shelves_.clear();
    // Shelves start below the solid block, so no text ever overwrites the texels that plain
    // colours sample.
    atlasTop_ = kWhiteBlock;
    atlasResetFrame_ = frame_;
}

void UIRenderer::Use(unsigned texture) {
    // The flush comes before current_ changes, because Flush draws the queued vertices with
    // current_.
    if (texture != current_) Flush();
    current_ = texture;
}

void UIRenderer::Flush() {
    if (vertices_.empty()) return;
    // Binds its texture itself, so uploads made while vertices were being queued may leave any
    // other texture bound.
    glBindTexture(GL_TEXTURE_2D, current_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Each call gives the buffer new storage, so batches already issued in this frame keep the
    // data they were drawn from.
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
    // A plain rectangle moves to the atlas so that it can share a batch with text. Both corners
    // get the same coordinate, so the whole rectangle samples one spot of the solid block.
    if (texture == white_ && atlas_) {
        texture = atlas_;
        uv0 = uv1 = WhiteUv();
    }
    Use(texture);
    // With the full range 0..1 the bottom edge gets t = 1, the last row stored, and the top edge
    // gets t = 0, the first.
    const float t0 = 1 - uv0.y, t1 = 1 - uv1.y;
    const Vertex a{r.x0, r.y0, uv0.x, t0, c.r, c.g, c.b, c.a};
    const Vertex b{r.x1, r.y0, uv1.x, t0, c.r, c.g, c.b, c.a};
    const Vertex d{r.x1, r.y1, uv1.x, t1, c.r, c.g, c.b, c.a};
    const Vertex e{r.x0, r.y1, uv0.x, t1, c.r, c.g, c.b, c.a};
    // Two triangles, split along the diagonal from bottom-left to top-right.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// Draws a triangle between the center and each pair of neighbouring rim points, so 5 points give 4
// triangles. The last point is not joined to the first: a closed shape must repeat its first point
// at the end. The rectangle r only sets how the picture is laid over the shape.
void UIRenderer::Fan(Vec2 center, const std::vector<Vec2>& rim, const ScreenRect& r, const Color& c,
                     unsigned texture) {
    if (rim.size() < 2 || c.a <= 0) return;
    const bool plain = texture == white_ && atlas_;
    Use(plain ? atlas_ : texture);
    auto vertex = [&](Vec2 p) {
        if (plain) return Vertex{p.x, p.y, WhiteUv().x, 1 - WhiteUv().y, c.r, c.g, c.b, c.a};
        const float u = (p.x - r.x0) / r.width(), v = (p.y - r.y0) / r.height();
        return Vertex{p.x, p.y, u, 1 - v, c.r, c.g, c.b, c.a};
    };
    for (size_t i = 0; i + 1 < rim.size(); ++i)
        vertices_.insert(vertices_.end(), {vertex(center), vertex(rim[i]), vertex(rim[i + 1])});
}

// Returns the cached picture of a text, rendering it on a miss, or null when the font or the
// rendering fails. The pointer lives until the entry is erased, which a later call can do by
// emptying the atlas, so it is to be used before the next call.
const UIRenderer::TextTexture* UIRenderer::Rendered(const std::string& text,
                                                    const std::string& font, bool bold,
                                                    int pixelSize) {
    // The separators keep the parts apart: without the second one, size 1 with text "2x" and size
    // 12 with text "x" would both end in "12x".
    const std::string key =
        font + '\x1f' + (bold ? "b" : "n") + std::to_string(pixelSize) + '\x1f' + text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = Fonts::Open(font, bold, pixelSize);
    if (!f) return nullptr;
    // Rendered in white so that one picture serves every colour; the vertex colour tints it when
    // it is drawn.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsed = frame_;
    const auto* rows = static_cast<const uint8_t*>(rgba->pixels);
    // In the atlas with a clear texel all round, so filtering never reads a neighbour. Full:
    // emptied once a frame at most; a text that still finds no room has a texture of its own.
    const int w = rgba->w + 2, h = rgba->h + 2;
    int ax = 0, ay = 0;
    bool placed = atlas_ && Place(w, h, ax, ay);
    // The size test leaves out texts that would not fit even an empty atlas, where the solid
    // block's rows are already taken. Emptying it for them would throw away the other texts for
    // nothing.
    if (!placed && atlas_ && atlasResetFrame_ != frame_ && w <= kAtlasSize &&
        h <= kAtlasSize - kWhiteBlock) {
        ResetAtlas();
        placed = Place(w, h, ax, ay);
    }
    if (placed) {
        // Starts as zeros and is filled from row 1 and column 1, which leaves the clear border.
        // Uploading the border too wipes whatever an earlier text left in that place.
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)  // white text: the alpha is all there is
                coverage[static_cast<size_t>(y + 1) * static_cast<size_t>(w) +
                         static_cast<size_t>(x + 1)] = rows[y * rgba->pitch + x * 4 + 3];
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const float size = kAtlasSize;
        t.texture = atlas_;
        t.inAtlas = true;
        // Rect's fractions count from the picture's bottom-left; the atlas is stored top first.
        t.uv0 = {static_cast<float>(ax + 1) / size,
                 1 - static_cast<float>(ay + 1 + rgba->h) / size};
        t.uv1 = {static_cast<float>(ax + 1 + rgba->w) / size,
                 1 - static_cast<float>(ay + 1) / size};
    } else {
        // A separate texture needs no border, since it clamps at its edges. Rows are packed
        // tightly because SDL may pad them.
        std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) *
                                    4);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                        rows + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
        t.texture = TextureCache::Upload(0, pixels.data(), rgba->w, rgba->h, false, false);
    }
    SDL_FreeSurface(rgba);
    return &(texts_[key] = t);
}

// Lays the text out in lines and runs, then draws each run as one textured rectangle. Layout
// counts downwards from the top of r, while the screen's y grows upwards, so heights are
// subtracted from r.y1.
void UIRenderer::Label(const std::string& text, const std::string& font, bool bold, int pixelSize,
                       const Color& c, const ScreenRect& r, Text::Alignment align, Vec2 scale) {
    if (text.empty() || c.a <= 0 || scale.x <= 0 || scale.y <= 0) return;
    pixelSize = std::clamp(pixelSize, 4, 400);
    // Set at the object's full size, drawn at its current scale.
    const float w = r.width() / scale.x, h = r.height() / scale.y;
    const TextLayout set = Fonts::Set(text, font, bold, pixelSize, w, h);
    // The alignments are taken in threes: row 0 is the top, 1 the middle, 2 the bottom. In the
    // middle, a text 40 high in a box of 100 starts 30 down.
    const int row = static_cast<int>(align) / 3;
    const float top = row == 0 ? 0 : row == 1 ? (h - set.height) / 2 : h - set.height;
    // From here on the size is the one the layout returned, so that the glyphs match the measured
    // lines.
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
            // A run that cannot be rendered is left out, and the others keep their places.
            if (!t) continue;
            // Left and top edges are put on whole pixels, so that at scale 1 each texel falls on
            // one pixel and filtering does not blur the letters.
            const float x = std::round(r.x0 + (lineX + run.x) * scale.x);
            const float y1 = std::round(r.y1 - lineTop * scale.y);
            Rect({x, y1 - static_cast<float>(t->height) * scale.y,
                  x + static_cast<float>(t->width) * scale.x, y1},
                 c, t->texture, t->uv0, t->uv1);
        }
    }
}

// What the widgets draw with: the renderer's own rectangles, fans and labels, pictures by name.
class UIRenderer::Painter final : public UIPainter {
  public:
    // Keeps references only, so it must not outlive the renderer and the cache; DrawCanvases makes
    // one on its stack for each pass.
    Painter(UIRenderer& renderer, TextureCache& textures)
        : renderer_(renderer), textures_(textures) {}

    void Rect(const ScreenRect& r, const Color& c, const std::string& texture, Vec2 uv0,
              Vec2 uv1) override {
        // Get may upload a texture in the middle of a batch. That does not disturb what is queued,
        // because Flush binds its own texture.
        renderer_.Rect(r, c, textures_.Get(texture), uv0, uv1);
    }
    void Fan(Vec2 center, const std::vector<Vec2>& rim, const ScreenRect& r, const Color& c,
             const std::string& texture) override {
        renderer_.Fan(center, rim, r, c, textures_.Get(texture));
    }
    void Label(const std::string& text, const std::string& font, bool bold, int pixelSize,
               const Color& c, const ScreenRect& r, Text::Alignment align, Vec2 scale) override {
        renderer_.Label(text, font, bold, pixelSize, c, r, align, scale);
    }
    // Knows registered pictures only: a name that exists just as a file gives zero. Asking also
    // paints a picture that is still waiting to be painted.
    Vec2 PictureSize(const std::string& texture) const override {
        const TextureRegistry::Image* picture = TextureRegistry::Find(texture);
        if (!picture) return Vec2(0);
        return {static_cast<float>(picture->width), static_cast<float>(picture->height)};
    }

  private:
    UIRenderer& renderer_;
    TextureCache& textures_;
};

// Draws the canvases whose overDialogs matches, so Draw calls it once below the dialogs and once
// above them. Elements are drawn in the order Collect gives, later ones over earlier ones.
void UIRenderer::DrawCanvases(TextureCache& textures, bool overDialogs) {
    std::vector<UILayout::Element> elements;
    for (const UILayout::Element& e : UILayout::Collect())
        if (e.canvas->overDialogs == overDialogs) elements.push_back(e);
    // Tints of graphics that a control shows its state with, and check marks that are off.
    std::map<const UIWidget*, Color> tints;
    std::set<const UIWidget*> hidden;
    for (const auto& e : elements) {
        for (Selectable* s : e.object->GetComponents<Selectable>())
            if (const Graphic* g = s->targetGraphic.get()) tints[g] = s->stateTint();
        if (Toggle* t = e.object->GetComponent<Toggle>(); t && !t->isOn())
            if (const Graphic* g = t->graphic.get()) hidden.insert(g);
    }
    Painter painter(*this, textures);
    for (const auto& e : elements) {
        UIWidget::Placement at;
        at.rect = e.rect;
        at.canvasScale = e.canvas->ScaleFactor();
        // The object's own scale without the canvas's: 3 pixels per unit on a canvas scaled by 2
        // gives 1.5.
        at.scale = e.pixelsPerUnit / at.canvasScale;
        for (const auto& c : e.object->components()) {
            if (!c->enabled()) continue;
            const auto* widget = dynamic_cast<const UIWidget*>(c.get());
            if (!widget || hidden.count(widget)) continue;
            const auto tint = tints.find(widget);
            // Set anew for each widget, since at is shared by the object's components and would
            // otherwise carry one widget's tint to the next.
            at.tint = tint != tints.end() ? tint->second : Color{};
            widget->Draw(painter, at);
        }
    }
}

// Four bars around r. The top and bottom ones also cover the corners, and the side ones fill only
// the height between them, so no part is drawn twice.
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
    // -1 matches no row, so no ring is drawn while the focus is hidden.
    const int focus = UINavigation::visible() ? UINavigation::dropdownFocus() : -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == d->value();
        Rect(rows[i], chosen ? Grey(0.32f, 0.97f) : Grey(0.16f, 0.97f), white_);
        // The text is half as high as its row, 40 pixels in a row of 80, and is kept 12 pixels
        // away from both ends.
        Label(d->options[i], "", false, static_cast<int>(rows[i].height() * 0.5f), Grey(0.95f),
              {rows[i].x0 + 12, rows[i].y0, rows[i].x1 - 12, rows[i].y1},
              Text::Alignment::MiddleLeft, {1, 1});
        if (static_cast<int>(i) == focus) DrawFocus(rows[i]);
    }
}

void UIRenderer::DrawVideo() {
    if (!VideoPlayer::IsShowing()) {
        // A picture of the screen's size held for nothing until the next video: let it go.
        if (videoTex_) {
            GpuMemory::DeleteTextures(1, &videoTex_);
            videoTex_ = 0;
        }
        return;
    }
    const ScreenRect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    // Covers the interface in black even before the first frame arrives, and stays visible beside
    // a picture of another shape.
    Rect(screen, Grey(0), white_);
    VideoFrameView f;
    if (!VideoPlayer::CurrentFrame(f) || !f.pixels || f.width <= 0 || f.height <= 0) return;
    // A frame is uploaded only when its serial changes. The second test is for a texture let go
    // after an earlier video: its serial might match, but there is nothing left to draw.
    if (f.serial != videoSerial_ || !videoTex_) {
        // Upload overwrites the existing texture in place, so what is queued is drawn first.
        Flush();
        videoTex_ = TextureCache::Upload(videoTex_, f.pixels, f.width, f.height, false, false);
        videoSerial_ = f.serial;
    }
    Rect(FitInside(screen, static_cast<float>(f.width) / static_cast<float>(f.height)), Grey(1),
         videoTex_);
}

// Each open dialog first darkens the whole screen, including the dialogs below it, so the last one
// stands out.
void UIRenderer::DrawDialogs(TextureCache&) {
    for (const DialogKit::Dialog& d : DialogKit::open()) {
        const DialogLayout l = DialogLayout::For(d);
        const int px = static_cast<int>(l.textPixels);
        Rect({0, 0, static_cast<float>(width_), static_cast<float>(height_)}, Grey(0, 0.55f),
             white_);
        // The frame is a rectangle 2 pixels larger on every side, with the box drawn over it.
        Rect({l.box.x0 - 2, l.box.y0 - 2, l.box.x1 + 2, l.box.y1 + 2}, Grey(0.45f), white_);
        Rect(l.box, Grey(0.13f), white_);
        Label(d.title, "", true, px, Grey(1), l.title, Text::Alignment::MiddleCenter, {1, 1});
        Label(d.message, "", false, px * 4 / 5, Grey(0.85f), l.message,
              Text::Alignment::MiddleCenter, {1, 1});
        // Only the last dialog shows the focus; it is recognised by its address in the list.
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

// Draws one frame of the interface over what the target already holds. Sizes, the white texture
// and the frame number are set first, because the passes below read them.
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
    // Alpha is added with factor 1 so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where the colour's factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uTex"), 0);
    // Flush binds to whichever unit is active, so it must be the one that uTex reads.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    current_ = white_;

    DrawCanvases(textures, false);
    // The keyboard's and controller's focus, over the control it is on (nothing lies over
    // that control's middle, or it could not have the focus).
    const Selectable* focus = UINavigation::visible() ? UINavigation::focused() : nullptr;
    const UILayout::Element focusAt =
        focus ? UILayout::ElementOf(focus->gameObject()) : UILayout::Element{};
    // The ring is drawn after its own canvas's pass: dialogs cover it when the canvas lies below
    // them, and it stays on top when the canvas lies above.
    const bool focusOverDialogs = focusAt.canvas && focusAt.canvas->overDialogs;
    if (focus && !focusOverDialogs) DrawFocus(focusAt.rect);
    DrawDropdownList(textures);
    DrawVideo();
    DrawDialogs(textures);
    // Another activity's window over the game's dialogs: a full-screen ad.
    DrawCanvases(textures, true);
    if (focus && focusOverDialogs) DrawFocus(focusAt.rect);
    // Sends the last batch while the program and the vertex array are still in use, and before the
    // clean-up below can delete a texture it needs.
    Flush();

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Texts not drawn for a while go, so changing labels do not pile up.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last drawn in frame 100 is kept through frame 220 and removed in frame 221.
        if (frame_ - it->second.lastUsed > 120) {
            // A text's place in the atlas is taken again when the atlas is next emptied.
            if (!it->second.inAtlas) GpuMemory::DeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
