/*
 * Opens fonts through SDL_ttf and sets texts into rectangles, caching both results. Set hands the
 * fitting to TextLayout::Fit, which is given Width and LineSkip to measure with; both go through
 * Open, which resolves a name to a file and keeps the handle for the next call.
 */
#include "engine/ui/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/DataRoot.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

std::string& Folder() {
    static std::string folder = "/usr/share/fonts/truetype/dejavu";
    return folder;
}

std::map<std::string, TTF_Font*>& Opened() {
    static std::map<std::string, TTF_Font*> fonts;
    return fonts;
}

// Set labels by what they depend on; changing texts (a count going up) come and go.
struct SetKey {
    std::string text, font;
    bool bold;
    int px, minPx;
    int w, h;
    bool operator==(const SetKey&) const = default;
};
struct SetKeyHash {
    size_t operator()(const SetKey& k) const {
        size_t h = std::hash<std::string>{}(k.text) ^ (std::hash<std::string>{}(k.font) << 1);
        // The product is taken before the xor, so the order of the numbers counts, and a swapped
        // width and height will generally hash apart.
        for (int v : {k.px, k.minPx, k.w, k.h, k.bold ? 1 : 0})
            h = h * 1000003u ^ static_cast<size_t>(v);
        return h;
    }
};
std::unordered_map<SetKey, TextLayout, SetKeyHash>& SetCache() {
    static std::unordered_map<SetKey, TextLayout, SetKeyHash> cache;
    return cache;
}

std::string Resolve(const std::string& name, bool bold) {
    const std::string fallback = Folder() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    if (name.empty()) return fallback;
    namespace fs = std::filesystem;
    // Tried in this order: the name as a path of its own, the game's font assets, then the default
    // folder.
    const std::string candidates[] = {name, DataRoot::Asset("fonts/" + name),
                                      Folder() + "/" + name};
    for (const std::string& c : candidates)
        if (fs::is_regular_file(c)) return c;
    Log::WarningOnce("font:" + name,
                     "font '" + name + "' is missing; drawing with the default font");
    return fallback;
}

}  // namespace

TTF_Font* Fonts::Open(const std::string& name, bool bold, int pixelSize) {
    // Clamped before the key is built, so sizes 400 and 500 share one opened font.
    pixelSize = std::clamp(pixelSize, 1, 400);
    const std::string key =
        Folder() + '|' + name + (bold ? "|b|" : "|n|") + std::to_string(pixelSize);
    if (auto it = Opened().find(key); it != Opened().end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::WarningOnce("font:init", std::string("text cannot be set: ") + TTF_GetError());
        // The failure is cached as well: later calls with this key return null without trying
        // again.
        return Opened()[key] = nullptr;
    }
    const std::string fallback = Folder() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    const std::string path = Resolve(name, bold);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    // Resolve only checks that the file exists, so one that does not open as a font is replaced
    // here. When the path already is the fallback, a second try would be pointless.
    if (!f && path != fallback) f = TTF_OpenFont(fallback.c_str(), pixelSize);
    if (!f)
        Log::WarningOnce("font:" + fallback, "the default font '" + fallback +
                                                 "' is missing (install fonts-dejavu-core); texts "
                                                 "show as bars");
    return Opened()[key] = f;
}

float Fonts::Width(const std::string& font, bool bold, int pixelSize, const std::string& text) {
    TTF_Font* f = Open(font, bold, pixelSize);
    int w = 0, h = 0;
    // Without a font a text counts as 0 wide, whereas LineSkip then answers with the pixel size,
    // so lines still have a height.
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float Fonts::LineSkip(const std::string& font, bool bold, int pixelSize) {
    TTF_Font* f = Open(font, bold, pixelSize);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : static_cast<float>(pixelSize);
}

TextLayout Fonts::Set(const std::string& text, const std::string& font, bool bold, int pixelSize,
                      float width, float height) {
    // The lower size limit given to Fit. The 0.01 absorbs float noise before rounding up: 24.00001
    // becomes 24, not 25. A label already smaller than the limit keeps its own size as the limit.
    const int minPx = std::min(pixelSize, static_cast<int>(std::ceil(UIScreen::Dp(12) - 0.01f)));
    SetKey key{text,
               font,
               bold,
               pixelSize,
               minPx,
               static_cast<int>(std::floor(width)),
               static_cast<int>(std::floor(height))};
    auto& cache = SetCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // Texts that keep changing would otherwise grow the cache without end; emptying it only costs
    // fitting the labels again.
    if (cache.size() > 4000) cache.clear();
    const auto measure = [&](const std::string& s, int px) { return Width(font, bold, px, s); };
    const auto skip = [&](int px) { return LineSkip(font, bold, px); };
    // Fitted to the key's whole pixels, not to the width and height passed in, so the result holds
    // for every rectangle sharing the key: 100.2 and 100.7 wide are both set as 100.
    TextLayout t = TextLayout::Fit(text, pixelSize, minPx, static_cast<float>(key.w),
                                   static_cast<float>(key.h), measure, skip);
    return cache[key] = t;
}

TextLayout Fonts::SetLabel(const Text& text, const ScreenRect& rect, float canvasScale) {
    const int px = static_cast<int>(
        std::lround(static_cast<float>(text.fontSize) * canvasScale * UIScreen::textScale()));
    // A small font on a small scale can round to 0 pixels, hence the minimum of 1.
    return Set(text.text(), text.font, text.style == Text::Style::Bold, std::max(1, px),
               rect.width(), rect.height());
}

void Fonts::SetDefaultFolder(const std::string& folder) {
    Folder() = folder;
    // Opened fonts have the folder in their key, but set labels do not and would keep the old
    // font's measurements.
    SetCache().clear();
}

const std::string& Fonts::defaultFolder() {
    return Folder();
}

}  // namespace engine
