#pragma once

#include <string>
#include <vector>

#include "engine/platform/DialogKit.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

// Where a native dialog's parts sit on a screen of the given size (pixels, origin
// bottom-left): a centred box with the title, the message and a row of buttons in order.
// Drawing and pointer routing both use it, so what a player sees is what takes the tap.
struct DialogLayout {
    ScreenRect box;
    ScreenRect title;
    ScreenRect message;
    std::vector<ScreenRect> buttons;  // in the dialog's button order
    float textPixels = 0;             // text height in pixels for this screen

    static DialogLayout For(const DialogKit::Dialog& dialog, int screenWidth, int screenHeight);
    // The index of the button under p, or -1.
    int ButtonAt(Vec2 p) const;
};

}  // namespace engine
