/*
 * Compares the current player's last hit time and hit points with what was shown before, and
 * drives the hurt flash, the low-health vignette and their sounds from the difference. LateUpdate
 * does this in order: adopt a changed player, show a new hit, end an old flash, then run the
 * heartbeat. The three stored times are game time, and Clear returns the screen to its unhurt
 * look.
 */
#include "game/gameplay/DamageFeedbackUIHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "kit/player/Player.h"

namespace game {

namespace {
// Touches the object only on a change, so calling this every frame does not activate it over and
// over.
void Show(engine::Image* image, bool on) {
    if (!image) return;
    if (image->gameObject().activeSelf() != on) image->gameObject().SetActive(on);
}
}  // namespace

void DamageFeedbackUIHandler::Clear() {
    Show(HurtFlash.get(), false);
    Show(LowHealthVignette.get(), false);
    if (engine::AudioSource* beat = HeartbeatFx.get()) beat->Stop();
    nextBeat_ = 0;
}

void DamageFeedbackUIHandler::OnDisable() {
    Clear();
}

void DamageFeedbackUIHandler::LateUpdate() {
    kit::Player* player = kit::Player::current();
    const double now = engine::Time::time();
    if (player != player_.get()) {
        // Another player (a restart): its past hits are not news.
        player_ = player;
        seenHit_ = player ? player->lastDamageTime() : 0;
        flashEnds_ = 0;
        Clear();
    }
    if (!player) return;

    if (player->lastDamageTime() > seenHit_) {
        seenHit_ = player->lastDamageTime();
        flashEnds_ = now + flashTime;
        if (engine::Image* flash = HurtFlash.get()) {
            // Switched on anew, the cross-fade starts again from full.
            flash->gameObject().SetActive(false);
            flash->gameObject().SetActive(true);
            flash->CrossFadeAlpha(0, flashTime);
        }
        if (engine::AudioSource* fx = HurtFx.get(); fx && hurtSound) fx->PlayOneShot(hurtSound);
    }
    if (now >= flashEnds_) Show(HurtFlash.get(), false);

    // A maximum of 0 counts as full health, which avoids dividing by zero.
    const float share = player->maxHitPoints > 0 ? player->hitPoints / player->maxHitPoints : 1;
    const bool low = !player->isDead() && share < lowHealthShare;
    Show(LowHealthVignette.get(), low);
    if (!low) {
        // Zero lies in the past, so the next drop below the share beats at once.
        nextBeat_ = 0;
        return;
    }
    // The lower the health, the quicker the heart; the vignette swells with each beat.
    const float danger = std::clamp(1 - share / lowHealthShare, 0.0f, 1.0f);
    // At a quarter of full health with the defaults, danger is 0.5 and the period 0.825 s.
    const float period = slowBeat + (fastBeat - slowBeat) * danger;
    if (now >= nextBeat_) {
        if (engine::AudioSource* beat = HeartbeatFx.get(); beat && heartbeatSound)
            beat->PlayOneShot(heartbeatSound);
        nextBeat_ = now + period;
    }
    if (engine::Image* vignette = LowHealthVignette.get()) {
        // The period shrinks if health falls between beats, which can push the phase above 1; the
        // clamp below holds it. Cubing makes the pulse drop quickly after the beat. With danger
        // 0.5 the alpha goes from 0.55 at the beat down to 0.4.
        const float phase = static_cast<float>((nextBeat_ - now) / period);  // 1 at the beat
        const float pulse = std::pow(std::clamp(phase, 0.0f, 1.0f), 3.0f);
        vignette->color.a = 0.3f + 0.2f * danger + 0.15f * pulse;
    }
}

}  // namespace game
