#include "content/levels/FlashlightHint.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/shell/GameConstants.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace content {

float FlashlightHint::LightAt(const engine::Vec3& at) {
    const engine::Color fill = engine::RenderSettings::ambientLight();
    float total = (fill.r + fill.g + fill.b) / 3;
    for (engine::Light* l : engine::Light::all()) {
        if (!l->isActiveAndEnabled() || l->type != engine::Light::Type::Point) continue;
        const float d =
            engine::math::Distance(l->transform().position(), at) / std::max(0.01f, l->range);
        if (d >= 1) continue;
        const float fall = (1 - d * d) * (1 - d * d);
        total += l->intensity * (l->color.r + l->color.g + l->color.b) / 3 * fall;
    }
    return total;
}

void FlashlightHint::Done() {
    done_ = true;
    showing_ = -1;
    engine::SetActive(Hint, false);
    game::GameConstants::SavePrefsData(kPrefDone, 1);
}

void FlashlightHint::Update() {
    if (!read_) {
        done_ = game::GameConstants::ReturnIntPrefsData(kPrefDone, 0) != 0;
        read_ = true;
    }
    if (done_) return;
    game::StartManager* sm = game::StartManager::SM.get();
    kit::Player* player = sm ? sm->Player.get() : nullptr;
    const auto* body =
        player ? player->gameObject().GetComponent<kit::PlayerController>() : nullptr;
    if (!body) return;
    if (body->flashlightOn()) {
        Done();  // found it, with the hint or without
        return;
    }
    if (showing_ >= 0) {
        if ((showing_ += engine::Time::deltaTime()) >= showFor) Done();
        return;
    }
    // In play: the player's own camera is the one that draws.
    const engine::Camera* main = engine::Camera::main();
    if (!main || !main->transform().IsChildOf(player->transform())) {
        dark_ = 0;
        return;
    }
    const engine::Vec3 eyes = main->transform().position();
    dark_ = LightAt(eyes) < darkBelow ? dark_ + engine::Time::deltaTime() : 0;
    if (dark_ >= darkFor) {
        showing_ = 0;
        engine::SetActive(Hint, true);
    }
}

}  // namespace content
