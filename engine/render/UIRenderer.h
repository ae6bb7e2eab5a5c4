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
// default one with one warning naming it.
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
    };

    void Rect(const ScreenRect& r, const Color& c, unsigned texture, Vec2 uv0 = {0, 0},
              Vec2 uv1 = {1, 1});
    void Fan(Vec2 center, const std::vector<Vec2>& rim, const ScreenRect& r, const Color& c,
             unsigned texture);
    void Use(unsigned texture);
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
};

}  // namespace engine
