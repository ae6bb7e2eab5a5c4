#include "content/levels/CutSceneFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"

namespace content {

void CutSceneFade::Soften(float dip, float seconds) {
    game::GameplayHandler* session = game::CurrentSession();
    engine::Image* fade = session ? session->FadeImage.get() : nullptr;
    if (!fade || !fade->gameObject().activeInHierarchy()) return;
    // Only a fade darker than the dip: a lighter one is already showing the shot.
    if (fade->crossFadeAlpha() <= dip) return;
    fade->CrossFadeAlpha(std::clamp(dip, 0.0f, 1.0f), 0);
    fade->CrossFadeAlpha(0, std::max(seconds, 0.01f));
}

void CutSceneFade::OnEnable() {
    Soften(dip, seconds);
}

void CutSceneFade::OnDisable() {
    Soften(dip, seconds);
}

}  // namespace content
