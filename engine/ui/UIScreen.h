#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

// The screen the UI is laid out on, in pixels (origin bottom-left, y up, as ScreenRect). The
// window sets its drawable size every frame; headless runs keep a virtual screen (1280x720
// unless --window says otherwise) so that layout and pointer routing (and the automation's
// clicks, which go through them) behave as on a device.
//
// Besides the size it knows what a phone tells a game about its screen:
// - the density (dpi), so touch targets can be sized in dp (1 dp = dpi / 160 pixels);
// - the safe insets, the bands a notch or a rounded corner takes from each edge;
// - the text scale the player asked for (1, 1.25, 1.5: larger texts for reading);
// - the banner's strip, which the ads reserve at one edge while a banner is up.
//
// From these it derives the rectangles the UI is built in:
//   frame       the landscape frame everything is drawn in: the whole window when it is at
//               least 4:3 wide; a narrower or portrait window shows a 4:3 frame letterboxed
//               and centred (never cropped);
//   safeArea    the frame without the safe insets: nothing to touch lies outside it;
//   bannerRect  the banner itself (empty when none is reserved);
//   layoutArea  the safe area without the banner's band across the frame and without a panel
//               reserved at the right edge: where a screen's controls go.
class UIScreen {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    static constexpr float kDefaultDpi = 96;  // what a desktop reports when it reports nothing
    static constexpr float kNarrowestAspect = 4.0f / 3.0f;  // frames narrower are letterboxed

    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;  // pixels  [Limit: >= 0]
        bool operator==(const Insets&) const = default;
    };

    static int width();
    static int height();
    static void SetSize(int width, int height);  // [Limit: >= 1 each]

    static float dpi();
    static void SetDpi(float dpi);  // [Limit: 20 .. 2000]; out of range keeps the default
    static float pixelsPerDp() { return dpi() / 160.0f; }
    static float Dp(float dp) { return dp * pixelsPerDp(); }  // dp to pixels

    static const Insets& safeInsets();
    static void SetSafeInsets(const Insets& insets);

    static float textScale();
    static void SetTextScale(float scale);  // [Limit: 0.5 .. 3]

    // The banner strip: `position` is the ad service's position code (0 top, 1 bottom, 2 top
    // left, 3 top right, 4 bottom left, 5 bottom right, 6 centre), size in dp (a standard banner
    // is 320x50). A centred banner reserves no band. Clear with ClearBanner().
    static void ReserveBanner(int position, Vec2 sizeDp);
    static void ClearBanner();
    static bool bannerReserved();
    static int bannerPosition();

    // A panel along the right edge that other screens make room for (the poster ads), pixels
    // wide; 0 takes it away. It lies in the safe area, off the banner's band.
    static void ReservePanel(float widthPixels);
    static ScreenRect panelRect();  // empty when none is reserved

    static ScreenRect window();
    static ScreenRect frame();
    static ScreenRect safeArea();
    static ScreenRect bannerRect();
    static ScreenRect layoutArea();
    // The safe area without the banner's band, but over a reserved panel: where a dialog that
    // covers the whole screen keeps its box.
    static ScreenRect modalArea();

    // Changes whenever anything above changes (layouts and caches compare it).
    static uint64_t revision();

    // Back to the defaults: 1280x720, 96 dpi, no insets, text scale 1, no banner.
    static void Reset();
};

}  // namespace engine
