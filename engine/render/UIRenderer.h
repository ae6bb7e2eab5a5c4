#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GLProgram.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/Text.h"

namespace engine {

class TextureCache;

// Draws what lies over the world, back to front: the canvases by sorting order, an open
// dropdown's list, a playing video (full screen on black, aspect kept) and the native dialogs.
// Texts go through SDL2_ttf with the free DejaVu fonts; a missing font falls back to the
// default one with one warning naming it. The set texts and the plain colour share one atlas
// (coverage only), so a screen of labels and panels is a draw, broken only by its pictures.
class UIRenderer {
  public:
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool Init(bool desktopGL, std::string& error);
    void Draw(int width, int height, TextureCache& textures);
    int drawCalls() const { return drawCalls_; }

    // Where the default fonts are looked for (tests point it at a missing folder).
    static void SetDefaultFontFolder(const std::string& folder);

  private:
    class Painter;
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct TextTexture {
        unsigned texture = 0;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
        bool inAtlas = false;  // a place in atlas_ (else a texture of its own: too big for it)
        Vec2 uv0{0, 0}, uv1{1, 1};
    };
    // A row of the atlas: texts of about its height side by side.
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    static constexpr int kAtlasSize = 2048;  // texels a side, one byte each: 4 MB
    static constexpr int kWhiteBlock = 4;    // the solid corner, texels a side
    // Where the plain-colour rectangles sample the atlas (Rect's fractions).
    static Vec2 WhiteUv() {
        constexpr float c = kWhiteBlock / 2.0f / kAtlasSize;
        return {c, 1 - c};
    }

    void Rect(const ScreenRect& r, const Color& c, unsigned texture, Vec2 uv0 = {0, 0},
              Vec2 uv1 = {1, 1});
    void Fan(Vec2 center, const std::vector<Vec2>& rim, const ScreenRect& r, const Color& c,
             unsigned texture);
    void Use(unsigned texture);
    // A place for a w x h picture in the atlas, false when it is full (or too small for it).
    bool Place(int w, int h, int& x, int& y);
    // Empties the atlas (what was queued is drawn first): the texts in it are set again as
    // they are next used.
    void ResetAtlas();
    void Flush();
    // Draws `text` into `r`, set by Fonts (wrapped, tabs at their stops, shrunk to fit);
    // pixelSize is the glyph height at the object's full size, and `scale` how far the object
    // has grown (a popup scaling in).
    void Label(const std::string& text, const std::string& font, bool bold, int pixelSize,
               const Color& c, const ScreenRect& r, Text::Alignment align, Vec2 scale);
    // One run of a set text (no tabs or breaks), drawn once and kept while it is used.
    const TextTexture* Rendered(const std::string& text, const std::string& font, bool bold,
                                int pixelSize);

    // The canvases under the native dialogs, or (overDialogs) those drawn over them.
    void DrawCanvases(TextureCache& textures, bool overDialogs);
    void DrawFocus(const ScreenRect& r);
    void DrawDropdownList(TextureCache& textures);
    void DrawVideo();
    void DrawDialogs(TextureCache& textures);

    GLProgram program_;
    unsigned vao_ = 0, vbo_ = 0, videoTex_ = 0;
    uint64_t videoSerial_ = 0;
    int width_ = 0, height_ = 0;
    unsigned white_ = 0, current_ = 0;
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
    int64_t frame_ = 0;
    std::map<std::string, TextTexture> texts_;
    unsigned atlas_ = 0;  // coverage in red, read as white with that alpha; 0: none
    std::vector<Shelf> shelves_;
    int atlasTop_ = 0;              // first free row below the shelves
    int64_t atlasResetFrame_ = -1;  // an atlas filled again in the same frame: texts apart
};

}  // namespace engine
