#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace game {

// Where the character screen's camera stands so the figure on show stands whole in the part
// of the screen kept free for it (between the screen's top and bottom rows), on a screen of any
// shape. The camera looks straight along +Z at a figure whose feet are at the origin.
struct FigureBox {
    float height = 2.05f;     // metres, the tallest figure with a hat
    float halfWidth = 0.45f;  // arms and the lamp
    float halfDepth = 0.25f;  // the feet and the hood come forward
};

struct FigureShot {
    engine::Vec3 position{0};  // the camera, from the figure's feet
    bool fits = false;         // false: the area is too small; the camera stands at its farthest
};

// `frame`: where the world is drawn (screen pixels); `area`: the free rectangle (screen
// pixels, inside the frame). `margin`: the share of the area's height kept clear above and
// below the figure. The figure is as large as the area lets it be.
FigureShot FrameFigure(const engine::ScreenRect& frame, const engine::ScreenRect& area,
                       float fieldOfViewDegrees, const FigureBox& figure = {},
                       float margin = 0.04f);

// Where a point (from the figure's feet) lands on the screen, in screen pixels, through a
// camera at `camera` looking along +Z; false behind the camera.
bool ProjectFromStage(const engine::ScreenRect& frame, float fieldOfViewDegrees,
                      const engine::Vec3& camera, const engine::Vec3& point, engine::Vec2& out);

}  // namespace game
