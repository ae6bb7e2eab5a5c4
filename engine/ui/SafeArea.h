#pragma once

#include "engine/core/Component.h"
#include "engine/ui/StackLayout.h"

namespace engine {

// Keeps its object on one of the screen's areas (UIScreen): by default the layout area, the
// frame less the safe insets (a notch, the rounded corners), the banner's band and a panel
// reserved at the right edge. Screens put their controls under one, and their backgrounds
// beside it, edge to edge. The object's own RectTransform is not used.
class SafeArea : public Component {
  public:
    enum class Region {
        Layout,  // UIScreen::layoutArea()
        Safe,    // UIScreen::safeArea(): over the banner's band and the panel too
        Panel    // UIScreen::panelRect(): what keeps the panel (the poster ads)
    };
    Region region = Region::Layout;
    StackLayout::Padding margin;  // canvas units kept free inside the area
};

}  // namespace engine
