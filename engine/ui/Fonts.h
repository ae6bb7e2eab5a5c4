#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The fonts texts are set in: SDL2_ttf with the free DejaVu fonts, opened once per file, style
// and size. Works without a window, so headless runs measure texts as a window draws them. A
// missing font falls back to the default one with one warning naming it; without any font at
// all texts measure as nothing and draw as bars.
class Fonts {
  public:
    // `font` is a file name or path of a .ttf (looked for as given, among the game's fonts,
    // then in the default folder); empty picks the default font.
    static TTF_Font* Open(const std::string& font, bool bold, int pixelSize);
    static float Width(const std::string& font, bool bold, int pixelSize, const std::string& text);
    static float LineSkip(const std::string& font, bool bold, int pixelSize);

    // A label set in its rectangle as it is drawn: the text's font size in canvas units, times
    // the canvas's pixels per unit and the player's text scale, fitted into the rectangle
    // (pixels, at the object's full size: a popup growing in is set as it will end). It never
    // shrinks below 12 dp (or the asked size, if smaller).
    static TextLayout SetLabel(const Text& text, const ScreenRect& rect, float canvasScale);
    // The same for any string at a pixel size.
    static TextLayout Set(const std::string& text, const std::string& font, bool bold,
                          int pixelSize, float width, float height);

    // Where the default fonts are looked for (tests point it at a missing folder).
    static void SetDefaultFolder(const std::string& folder);
    static const std::string& defaultFolder();
};

}  // namespace engine
