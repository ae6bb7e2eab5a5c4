/*
 * Decides late in each frame which poster dialogs among this object's children are active, whether
 * their canvas is drawn, and how much screen width is reserved for them. The menu reports itself
 * through SetMenuShowing; with no menu showing or no poster open, the reserved width goes back to
 * zero.
 */
#include "game/ads/PosterAdPlacement.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIScreen.h"
#include "game/ads/PosterAdObjects.h"

namespace game {

namespace {
int menusShowing = 0;
}

void PosterAdPlacement::SetMenuShowing(bool showing) {
    // A count, so one menu may hide after another has shown; a surplus hide stops at 0.
    menusShowing = std::max(0, menusShowing + (showing ? 1 : -1));
}
bool PosterAdPlacement::menuShowing() {
    return menusShowing > 0;
}

float PosterAdPlacement::PanelWidth(float frameUnits) {
    return std::clamp(frameUnits * kShare, kMinWidth, kMaxWidth);
}

void PosterAdPlacement::LateUpdate() {
    std::vector<engine::GameObject*> posters;
    for (engine::Transform* t : transform().children()) {
        engine::GameObject& o = t->gameObject();
        if (o.GetComponent<PosterAdObjects>() && !o.isDestroyPending()) posters.push_back(&o);
    }
    // The oldest ones show; the rest wait their turn.
    for (size_t i = 0; i < posters.size(); ++i)
        if (posters[i]->activeSelf() != (i < kMaxShown)) posters[i]->SetActive(i < kMaxShown);
    const bool show = menuShowing() && !posters.empty();
    engine::Canvas* canvas = gameObject().GetComponent<engine::Canvas>();
    if (canvas && canvas->enabled() != show) canvas->SetEnabled(show);
    float width = 0;
    if (show && canvas) {
        const float k = canvas->ScaleFactor();
        // With a scale of 2, a 1600-wide frame is 800 units, the panel 208, and 416 is reserved.
        width = PanelWidth(engine::UIScreen::frame().width() / k) * k;
    }
    engine::UIScreen::ReservePanel(width);
}

void PosterAdPlacement::OnDisable() {
    engine::UIScreen::ReservePanel(0);
}

}  // namespace game
