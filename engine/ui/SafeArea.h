#pragma once

#include "engine/core/Component.h"
#include "engine/ui/StackLayout.h"

namespace engine {

// Keeps its object on the screen's layout area: the frame less the safe insets (a notch, the
// rounded corners) and, unless avoidBanner is off, less the banner's band. Screens put their
// controls under one, and their backgrounds beside it, edge to edge. The object's own
// RectTransform is not used.
class SafeArea : public Component {
  public:
    bool avoidBanner = true;
    StackLayout::Padding margin;  // canvas units kept free inside the area
};

}  // namespace engine
