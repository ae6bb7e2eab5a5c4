#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Where the open posters show: in a panel at the right edge of the main menu, which the menu
// makes room for, the oldest on top and at most three at once (a newer one waits below the
// fold until an older one is closed). Posters advertise the maker's games to a player choosing
// what to do; on the other screens and in a house they stay open but out of sight, so none
// ever lies over a screen's own controls. On the poster ads manager's object, with the
// posters as its children.
class PosterAdPlacement : public engine::Script {
  public:
    static constexpr int kMaxShown = 3;
    static constexpr float kMinWidth = 190;  // canvas units
    static constexpr float kMaxWidth = 300;  // canvas units
    static constexpr float kShare = 0.26f;   // of the frame's width

    // Set by the main menu while it shows (an activation relay on it).
    static void SetMenuShowing(bool showing);
    static bool menuShowing();

    void LateUpdate() override;
    void OnDisable() override;

    // The panel's width in canvas units on a frame this many units wide.
    static float PanelWidth(float frameUnits);
};

}  // namespace game
