/*
 * Turns damage into lost hit points and, once they drop below 1, into a single death: the hook is
 * called, the sound plays and a per-frame routine lowers the view and darkens the screen. The dead
 * flag ties this together. It blocks further damage, so Die runs once per life, and it tells
 * OnDisable and Revive that a saved view pose is there to restore. Revive clears it, which arms
 * the next death.
 */
#include "kit/player/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "kit/audio/ClipAtPoint.h"
#include "kit/player/CurrentOf.h"

namespace kit {

namespace {
CurrentOf<Player>& Current() {
    static CurrentOf<Player> current;
    return current;
}
std::function<void()>& DeathHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

Player* Player::current() {
    return Current().get();
}

void Player::SetDeathHook(std::function<void()> hook) {
    DeathHook() = std::move(hook);
}

void Player::OnEnable() {
    Current().Remember(this);
}

void Player::OnDisable() {
    // A view left half-fallen by a deactivation mid-routine would greet the next life.
    if (!dead_) return;
    if (engine::GameObject* v = viewObj.get()) {
        v->transform().SetLocalPosition(viewRestPosition_);
        v->transform().SetLocalRotation(viewRestRotation_);
    }
}

float Player::ApplyDamage(float amount) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (!(amount > 0) || !std::isfinite(amount)) return 0;
    if (invulnerable || dead_) return 0;
    // Measured before the subtraction so overkill is not reported: 50 damage against 30 hit points
    // returns 30.
    const float taken = std::min(amount, std::max(hitPoints, 0.0f));
    hitPoints -= amount;
    lastDamageTime_ = engine::Time::time();
    if (hitPoints < 1) {
        hitPoints = 0;
        Die();
    }
    return taken;
}

void Player::Die() {
    dead_ = true;
    ++deathCount_;
    // The pose must be saved before the routine starts, since each frame of the fall is computed
    // from it.
    if (engine::GameObject* v = viewObj.get()) {
        viewRestPosition_ = v->transform().localPosition();
        viewRestRotation_ = v->transform().localRotation();
    }
    if (const auto& hook = DeathHook()) {
        hook();
    } else {
        engine::Log::WarningOnce("kit.Player.noDeathHook",
                                 "Player died but no death hook is installed; the level goes on");
    }
    if (deathSound) {
        ClipAtPointDef def;
        def.spatialBlend = 0;  // the player's own fall, heard as close as it gets
        PlayClipAt(deathSound, transform().position(), def);
    }
    // The routine needs an active object; a death while inactive still counts, unseen.
    if (gameObject().activeInHierarchy()) StartCoroutine("DeathRoutine", DeathRoutine());
}

engine::Routine Player::DeathRoutine() {
    // The view drops to the floor and rolls over while the screen goes dark.
    const double start = engine::Time::time();
    for (;;) {
        const float t = static_cast<float>(engine::Time::time() - start);
        const float fall = engine::math::Clamp01(t / std::max(deathFallTime, 0.01f));
        // Eases out, fast at first and slow at the floor: halfway through, eased is 0.75, so a
        // view resting at 1.6 drops to 0.5125.
        const float eased = 1 - (1 - fall) * (1 - fall);
        darkness_ = engine::math::Clamp01(t / std::max(deathFadeTime, 0.01f));
        ShowDarkness();
        if (engine::GameObject* v = viewObj.get()) {
            engine::Vec3 p = viewRestPosition_;
            p.y = viewRestPosition_.y + (0.15f - viewRestPosition_.y) * eased;
            v->transform().SetLocalPosition(p);
            v->transform().SetLocalRotation(viewRestRotation_ *
                                            engine::math::FromEuler({-20 * eased, 0, 75 * eased}));
        }
        // Both must finish; with the default times the view lies still for the last 0.8 s of the
        // fade.
        if (fall >= 1 && darkness_ >= 1) break;
        co_await engine::NextFrame();
    }
}

void Player::ShowDarkness() {
    engine::Image* image = deathFade.get();
    if (!image) return;
    if (darkness_ > 0 && !image->gameObject().activeSelf()) image->gameObject().SetActive(true);
    image->color.a = darkness_;
    if (darkness_ <= 0 && image->gameObject().activeSelf()) image->gameObject().SetActive(false);
}

void Player::Revive() {
    // Stopped first, or the routine's next frame would lower the view and darken the screen again.
    StopCoroutine("DeathRoutine");
    // Without a death the rest pose is not a saved one, so the view is left alone.
    if (dead_) {
        if (engine::GameObject* v = viewObj.get()) {
            v->transform().SetLocalPosition(viewRestPosition_);
            v->transform().SetLocalRotation(viewRestRotation_);
        }
    }
    dead_ = false;
    darkness_ = 0;
    ShowDarkness();
    hitPoints = maxHitPoints;
}

}  // namespace kit
