/*
 * Holds one set of screen metrics for the whole program and derives the UI's rectangles from it.
 * Setters bring a value into range, return early when nothing changes and otherwise raise the
 * revision, so a cache can compare one number. No rectangle is stored: each call works it out from
 * the current metrics, so setters may come in any sequence. The window is cut down to the frame
 * and the insets, then the banner's band, then the panel.
 */
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Metrics {
    int width = UIScreen::kDefaultWidth;
    int height = UIScreen::kDefaultHeight;
    float dpi = UIScreen::kDefaultDpi;
    UIScreen::Insets insets;
    float textScale = 1;
    bool banner = false;
    int bannerPosition = 1;
    Vec2 bannerDp{320, 50};
    float panel = 0;  // pixels
    uint64_t revision = 1;
};
Metrics& M() {
    static Metrics m;
    return m;
}

// Position 6 (centre) is false here too, so callers handle it apart from the bottom codes.
bool Top(int position) {
    return position == 0 || position == 2 || position == 3;
}
}  // namespace

int UIScreen::width() {
    return M().width;
}
int UIScreen::height() {
    return M().height;
}
void UIScreen::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == M().width && height == M().height) return;
    M().width = width;
    M().height = height;
    ++M().revision;
}

float UIScreen::dpi() {
    return M().dpi;
}
void UIScreen::SetDpi(float dpi) {
    // Written as a negated range so that NaN, which fails both comparisons, also gets the default.
    if (!(dpi >= 20 && dpi <= 2000)) dpi = kDefaultDpi;
    if (dpi == M().dpi) return;
    M().dpi = dpi;
    ++M().revision;
}

const UIScreen::Insets& UIScreen::safeInsets() {
    return M().insets;
}
void UIScreen::SetSafeInsets(const Insets& insets) {
    Insets clean{std::max(0.0f, insets.left), std::max(0.0f, insets.top),
                 std::max(0.0f, insets.right), std::max(0.0f, insets.bottom)};
    if (clean == M().insets) return;
    M().insets = clean;
    ++M().revision;
}

float UIScreen::textScale() {
    return M().textScale;
}
void UIScreen::SetTextScale(float scale) {
    scale = std::clamp(scale, 0.5f, 3.0f);
    if (scale == M().textScale) return;
    M().textScale = scale;
    ++M().revision;
}

void UIScreen::ReserveBanner(int position, Vec2 sizeDp) {
    if (M().banner && M().bannerPosition == position && M().bannerDp == sizeDp) return;
    M().banner = true;
    M().bannerPosition = position;
    M().bannerDp = {std::max(1.0f, sizeDp.x), std::max(1.0f, sizeDp.y)};
    ++M().revision;
}
void UIScreen::ClearBanner() {
    // Position and size stay stored after a clear; only the flag says whether they count.
    if (!M().banner) return;
    M().banner = false;
    ++M().revision;
}
bool UIScreen::bannerReserved() {
    return M().banner;
}
int UIScreen::bannerPosition() {
    return M().bannerPosition;
}

void UIScreen::ReservePanel(float widthPixels) {
    widthPixels = std::max(0.0f, widthPixels);
    if (widthPixels == M().panel) return;
    M().panel = widthPixels;
    ++M().revision;
}

ScreenRect UIScreen::window() {
    return {0, 0, static_cast<float>(M().width), static_cast<float>(M().height)};
}

ScreenRect UIScreen::frame() {
    const float w = static_cast<float>(M().width), h = static_cast<float>(M().height);
    // At 1280x720 the limit is 960, so the window is the frame. At 720x1280 the frame is 540 high,
    // from y 370 to 910.
    if (w >= h * kNarrowestAspect) return window();
    const float fh = std::floor(w / kNarrowestAspect);
    const float y0 = std::floor((h - fh) / 2);
    return {0, y0, w, y0 + fh};
}

namespace {
// The window without the insets (a notch takes its band whatever the frame).
ScreenRect WindowSafe() {
    const UIScreen::Insets& in = M().insets;
    const ScreenRect w = UIScreen::window();
    ScreenRect r{w.x0 + in.left, w.y0 + in.bottom, w.x1 - in.right, w.y1 - in.top};
    // Insets that together exceed the window would turn the rectangle inside out; it collapses to
    // a line midway instead.
    if (r.x1 < r.x0) r.x0 = r.x1 = (w.x0 + w.x1) / 2;
    if (r.y1 < r.y0) r.y0 = r.y1 = (w.y0 + w.y1) / 2;
    return r;
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    ScreenRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                 std::min(a.y1, b.y1)};
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return r;
}
}  // namespace

ScreenRect UIScreen::safeArea() {
    // Insets are measured from the window's edges, so a notch inside the letterbox costs the frame
    // nothing.
    return Intersect(frame(), WindowSafe());
}

// The ad service puts its banner inside the window's safe area, at the edge or corner asked
// for, at its size in dp (narrower screens get a banner as wide as they are).
ScreenRect UIScreen::bannerRect() {
    if (!M().banner) return {};
    const ScreenRect s = WindowSafe();
    // At 96 dpi a 320x50 dp banner is 192x30 pixels.
    const float bw = std::min(Dp(M().bannerDp.x), s.width());
    const float bh = std::min(Dp(M().bannerDp.y), s.height());
    const int p = M().bannerPosition;
    float x0 = s.center().x - bw / 2;
    if (p == 2 || p == 4) x0 = s.x0;
    if (p == 3 || p == 5) x0 = s.x1 - bw;
    float y0 = Top(p) ? s.y1 - bh : s.y0;
    if (p == 6) y0 = s.center().y - bh / 2;
    return {x0, y0, x0 + bw, y0 + bh};
}

namespace {
// The safe area without the banner's band across the frame; nothing else shares the band.
ScreenRect OffTheBanner() {
    ScreenRect r = UIScreen::safeArea();
    if (!M().banner || M().bannerPosition == 6) return r;
    const ScreenRect b = UIScreen::bannerRect();
    // The banner sits in the window, not the frame, so in a letterboxed window it may miss the
    // frame entirely; the inner min and max then leave the edge alone. The outer ones stop the
    // area from inverting.
    if (Top(M().bannerPosition))
        r.y1 = std::max(r.y0, std::min(r.y1, b.y0));
    else
        r.y0 = std::min(r.y1, std::max(r.y0, b.y1));
    return r;
}
}  // namespace

ScreenRect UIScreen::modalArea() {
    return OffTheBanner();
}

ScreenRect UIScreen::panelRect() {
    if (M().panel <= 0) return {};
    ScreenRect r = OffTheBanner();
    // A panel wider than the area takes all of it, leaving layoutArea with no width. With 300
    // pixels of 1280, the panel starts at x 980, where layoutArea ends.
    r.x0 = std::max(r.x0, r.x1 - M().panel);
    return r;
}

ScreenRect UIScreen::layoutArea() {
    ScreenRect r = OffTheBanner();
    if (M().panel > 0) r.x1 = std::max(r.x0, r.x1 - M().panel);
    return r;
}

uint64_t UIScreen::revision() {
    return M().revision;
}

void UIScreen::Reset() {
    // The count carries on through a reset; starting again at 1 could match a revision some cache
    // still holds.
    const uint64_t next = M().revision + 1;
    M() = Metrics{};
    M().revision = next;
}

}  // namespace engine
