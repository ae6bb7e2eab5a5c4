#pragma once

#include <string>
#include <vector>

#include "engine/platform/DialogKit.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

// Where a native dialog's parts sit on the screen (pixels, origin bottom-left): a box centred
// on the safe area with the title, the message and a row of buttons in order. Sized from the
// frame's height as the canvases are, never smaller than a phone's 48-dp touch targets allow.
// Drawing and pointer routing both use it, so what a player sees is what takes the tap.
struct DialogLayout {
    ScreenRect box;
    ScreenRect title;
    ScreenRect message;
    std::vector<ScreenRect> buttons;  // in the dialog's button order
    float textPixels = 0;             // text height in pixels for this screen

    // `area` is where the dialog may lie (the safe area); `unit` is pixels per layout unit.
    static DialogLayout For(const DialogKit::Dialog& dialog, const ScreenRect& area, float unit);
    // On the current screen (UIScreen).
    static DialogLayout For(const DialogKit::Dialog& dialog);
    // The index of the button under p, or -1.
    int ButtonAt(Vec2 p) const;
};

}  // namespace engine
