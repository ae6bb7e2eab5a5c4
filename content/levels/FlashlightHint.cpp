/*
 * Adds up the light at the player's eyes and, after enough unbroken darkness, shows a panel until
 * a time limit or the flashlight ends it. Update reads the stored flag once and returns early when
 * the hint is done, so the light is summed just while the hint is still waiting. Both light sums
 * share one falloff function; the grid merely narrows down which lamps are asked, and its indices
 * hold for one version of the engine's lamp list.
 */
#include "content/levels/FlashlightHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/shell/GameConstants.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace content {

namespace {

constexpr float kCell = 8;  // m, the grid's cells

// x fills the high half, z the low. Going through uint32_t stops a negative z from spreading its
// sign into x's bits: (1, -1) gives 0x00000001FFFFFFFF.
int64_t CellKey(int x, int z) {
    return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
}
// floor, not a plain cast: -0.5 m belongs to cell -1, while truncation would put it in cell 0.
int CellOf(float v) {
    return static_cast<int>(std::floor(v / kCell));
}

// One lamp's share at `at`, as LightAt adds it (0 and false when it does not reach).
bool Share(const engine::Light& l, const engine::Vec3& at, float& share) {
    if (!l.isActiveAndEnabled() || l.type != engine::Light::Type::Point) return false;
    const float d =
        engine::math::Distance(l.transform().position(), at) / std::max(0.01f, l.range.value());
    if (d >= 1) return false;
    // Fades smoothly to 0 at the edge of the range: halfway out, (1 - 0.25)^2 = 0.5625 of the
    // strength is left.
    const float fall = (1 - d * d) * (1 - d * d);
    share = l.intensity * (l.color.r + l.color.g + l.color.b) / 3 * fall;
    return true;
}

}  // namespace

float FlashlightHint::LightAt(const engine::Vec3& at) {
    const engine::Color fill = engine::RenderSettings::ambientLight();
    float total = (fill.r + fill.g + fill.b) / 3;
    for (engine::Light* l : engine::Light::all())
        if (float share = 0; Share(*l, at, share)) total += share;
    return total;
}

void FlashlightHint::MakeGrid() {
    const auto& all = engine::Light::all();
    lampsVersion_ = engine::Light::registryVersion();
    grid_.clear();
    // Indices are added in rising order, so NearLightAt sums in LightAt's order and rounds the
    // same. Lamps that are off are listed too, because Share tests that at each query.
    for (size_t i = 0; i < all.size(); ++i) {
        engine::Light* l = all[i];
        if (l->type != engine::Light::Type::Point) continue;
        // Every cell the box of its reach touches, a little wider for rounding.
        const engine::Vec3 p = l->transform().position();
        const float r = std::max(0.01f, l->range.value()) * 1.001f + 0.01f;
        for (int x = CellOf(p.x - r); x <= CellOf(p.x + r); ++x)
            for (int z = CellOf(p.z - r); z <= CellOf(p.z + r); ++z)
                grid_[CellKey(x, z)].push_back(static_cast<int>(i));
    }
}

float FlashlightHint::NearLightAt(const engine::Vec3& at) {
    const auto& all = engine::Light::all();
    // Must come before the lookup: old indices could name other lamps or run past the list's end.
    if (engine::Light::registryVersion() != lampsVersion_) MakeGrid();
    const engine::Color fill = engine::RenderSettings::ambientLight();
    float total = (fill.r + fill.g + fill.b) / 3;
    // A lamp's height does not matter to the grid: its reach is a sphere, the cell a column.
    const auto cell = grid_.find(CellKey(CellOf(at.x), CellOf(at.z)));
    if (cell == grid_.end()) return total;
    for (int i : cell->second)
        if (float share = 0; Share(*all[static_cast<size_t>(i)], at, share)) total += share;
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
    // One lit frame sets the count back to 0.
    dark_ = NearLightAt(eyes) < darkBelow ? dark_ + engine::Time::deltaTime() : 0;
    if (dark_ >= darkFor) {
        showing_ = 0;
        engine::SetActive(Hint, true);
    }
}

}  // namespace content
