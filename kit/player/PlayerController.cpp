/*
 * Drives the player's body and view each frame from input and from standing requests such as
 * SetLean, SetSprint and WalkPath. Step rereads the settings, then runs look, lean and movement in
 * that order, so walking follows the heading just turned to; a dead player gets no further than
 * the settings. Yaw is kept on the root and pitch in pitch_, which is written to the view, so
 * looking up or down does not tilt the body. A scripted walk only replaces the wished direction
 * and then shares the movement code with the stick.
 */
#include "kit/player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "kit/player/Player.h"

namespace kit {

using engine::Action;
using engine::Input;
using engine::Vec3;

namespace {
// The movement axes hold every device's push: the sticks, the bound keys and buttons.
float Axis(const char* name) {
    return std::clamp(Input::GetAxis(name), -1.0f, 1.0f);
}
}  // namespace

void PlayerController::Awake() {
    ApplySettings();
}

void PlayerController::ApplySettings() {
    const engine::PreferenceStore* prefs = engine::PreferenceStore::instance();
    if (!prefs) return;
    const float s = prefs->GetFloat(kPrefLookSensitivity, 1.0f);
    // The finite check comes first because NaN fails both comparisons of a clamp and would pass
    // through it.
    lookSensitivity_ = std::isfinite(s) ? std::clamp(s, 0.05f, 10.0f) : 1.0f;
    invertLook_ = prefs->GetInt(kPrefInvertLook, 0) != 0;
    // With no stored key the camera's field of view is left as it is, rather than being forced to
    // a default.
    if (prefs->HasKey(kPrefFieldOfView)) {
        const float fov = prefs->GetFloat(kPrefFieldOfView, 60);
        if (const engine::GameObject* v = viewObj.get())
            if (auto* camera = v->GetComponent<engine::Camera>())
                camera->fieldOfView = std::isfinite(fov) ? std::clamp(fov, 30.0f, 120.0f) : 60.0f;
    }
}

engine::Collider* PlayerController::bodyCollider() const {
    return mover.get();
}

float PlayerController::bodyHeight() const {
    const engine::CharacterMover* m = mover.get();
    return m ? m->moverDef().height : height;
}

float PlayerController::yaw() const {
    return transform().eulerAngles().y;
}

void PlayerController::SetLean(float amount) {
    leanWanted_ = std::isfinite(amount) ? std::clamp(amount, -1.0f, 1.0f) : 0.0f;
}

void PlayerController::ToggleFlashlight() {
    if (engine::GameObject* f = flashlight.get()) f->SetActive(!f->activeSelf());
}

bool PlayerController::flashlightOn() const {
    const engine::GameObject* f = flashlight.get();
    return f && f->activeInHierarchy();
}

Vec3 PlayerController::viewPosition() const {
    if (const engine::GameObject* v = viewObj.get()) return v->transform().position();
    return transform().position() + engine::math::kUp * eyeHeight;
}

Vec3 PlayerController::viewForward() const {
    if (const engine::GameObject* v = viewObj.get()) return v->transform().forward();
    return transform().forward();
}

// Yaw is measured from +Z towards +X, so a point equally far along both gives 45 degrees.
void PlayerController::LookAt(const Vec3& point) {
    const Vec3 from = viewPosition();
    const Vec3 d = point - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A point straight above or below has no heading, so the body keeps the yaw it had.
    if (flat > 1e-4f) {
        const float yawDeg = glm::degrees(std::atan2(d.x, d.z));
        transform().SetRotation(engine::math::AngleAxis(yawDeg, engine::math::kUp));
    }
    // The sign of d.y is flipped because positive pitch looks down: 1 m ahead and 1 m below gives
    // 45. Straight up would be -90 and is held at -pitchLimit. A point at the eye itself changes
    // nothing.
    if (flat > 1e-4f || std::abs(d.y) > 1e-4f)
        pitch_ = std::clamp(glm::degrees(std::atan2(-d.y, flat)), -pitchLimit, pitchLimit);
    if (engine::GameObject* v = viewObj.get())
        v->transform().SetLocalRotation(engine::math::AngleAxis(pitch_, engine::math::kRight));
}

void PlayerController::Teleport(const Vec3& position) {
    // A walk left running would march the body off again from its new place, and leftover vertical
    // speed would carry an old fall along.
    path_.clear();
    transform().SetPosition(position);
    if (engine::CharacterMover* m = mover.get()) m->SetVerticalSpeed(0);
}

void PlayerController::WalkPath(std::vector<Vec3> points) {
    path_ = std::move(points);
    // The huge start value makes the first measured distance count as headway.
    bestPathDistance_ = 1e9f;
    stuckFor_ = 0;
}

// The flat offset to the next point of a scripted walk, or zero when there is none.
Vec3 PlayerController::PathDirection(float dt) {
    constexpr float kArrive = 0.15f;  // m, flat distance that counts as being at a point
    // Loops so that several points already within reach are dropped in the same frame.
    while (!path_.empty()) {
        const Vec3 here = transform().position();
        Vec3 d = path_.front() - here;
        // Height is ignored, so a point above or below the feet still counts as reached.
        d.y = 0;
        const float dist = glm::length(d);
        if (dist > kArrive) {
            // Headway means beating the best distance by over 1 cm. From a best of 2.00 m, 1.995
            // keeps the stuck timer running and 1.98 clears it. Slow progress still adds up,
            // because the best distance stays put until it is beaten.
            if (dist < bestPathDistance_ - 0.01f) {
                bestPathDistance_ = dist;
                stuckFor_ = 0;
            } else if ((stuckFor_ += dt) > stuckTime) {
                engine::Log::Warning("player walk: stuck " + std::to_string(dist) +
                                     " m short of the next point; the walk ends here");
                path_.clear();
                return Vec3(0);
            }
            return d;
        }
        path_.erase(path_.begin());
        // The next point may be farther away than the last best distance, so the measure starts
        // afresh.
        bestPathDistance_ = 1e9f;
        stuckFor_ = 0;
    }
    return Vec3(0);
}

void PlayerController::Update() {
    Step(engine::Time::deltaTime());
}

void PlayerController::Step(float dt) {
    const Player* player = gameObject().GetComponent<Player>();
    const bool dead = player && player->isDead();
    // Runs before the dead check, so a changed field of view shows even while the player is dead.
    ApplySettings();
    if (dead) {
        // The death routine owns the view now.
        sprintActive = false;
        path_.clear();
        return;
    }
    Look();
    Lean(dt);
    Move(dt);
    if (Input::GetActionDown(Action::Flashlight)) ToggleFlashlight();
}

void PlayerController::Look() {
    const float dx = Input::GetAxis("Look X") * lookSensitivity_;
    float dy = Input::GetAxis("Look Y") * lookSensitivity_;
    if (invertLook_) dy = -dy;
    // Multiplying from the left turns about the world's up axis, whatever the body's present
    // rotation.
    if (dx != 0)
        transform().SetRotation(engine::math::AngleAxis(dx, engine::math::kUp) *
                                transform().rotation());
    // Subtracted because positive pitch looks down; at the default limit, 80 with a dy of -10
    // stops at 85.
    if (dy != 0) pitch_ = std::clamp(pitch_ - dy, -pitchLimit, pitchLimit);
    if (engine::GameObject* v = viewObj.get())
        v->transform().SetLocalRotation(engine::math::AngleAxis(pitch_, engine::math::kRight));
}

void PlayerController::Lean(float dt) {
    float wanted = leanWanted_;
    if (Input::GetAction(Action::LeanLeft)) wanted -= 1;
    if (Input::GetAction(Action::LeanRight)) wanted += 1;
    // Requests and keys add up before the clamp: both keys cancel out, and SetLean(1) with
    // LeanLeft held gives 0.
    wanted = std::clamp(wanted, -1.0f, 1.0f);
    // At the default speed of 4 per second, going from upright to full lean takes 0.25 s.
    leanAmt = engine::math::MoveTowards(leanAmt, wanted, leanSpeed * dt);
    if (engine::GameObject* l = leanObj.get()) {
        // Only this offset is shortened by a wall; leanAmt, which others read, and the roll keep
        // their full value.
        float offset = leanAmt * leanDistance;
        // The head stops at a wall instead of poking through it.
        const engine::PhysicsWorld* physics = engine::PhysicsWorld::instance();
        if (physics && std::abs(offset) > 1e-3f) {
            constexpr float kHeadRadius = 0.2f;
            const Vec3 eye = transform().TransformPoint({0, eyeHeight, 0});
            const Vec3 side = transform().right() * (offset > 0 ? 1.0f : -1.0f);
            // Cast from the upright eye, not the leaned head, and longer by the head's radius. At
            // full lean, 0.45 m, a wall 0.5 m away is hit by the 0.65 m ray and leaves 0.3 m of
            // offset. The loop stops at the first hit outside the player, so it counts on hits
            // arriving nearest first.
            for (const auto& hit : physics->RaycastAll(eye, side, std::abs(offset) + kHeadRadius)) {
                const engine::GameObject* o = hit.gameObject.get();
                // The player's own colliders, the head sphere among them, must not block the lean.
                if (!o || o->transform().IsChildOf(transform())) continue;
                const float room = std::max(hit.distance - kHeadRadius, 0.0f);
                offset = offset > 0 ? std::min(offset, room) : std::max(offset, -room);
                break;
            }
        }
        l->transform().SetLocalPosition({offset, eyeHeight, 0});
        // Leaning right rolls the view clockwise (negative about forward).
        l->transform().SetLocalRotation(
            engine::math::AngleAxis(-leanAmt * leanRoll, engine::math::kForward));
    }
}

void PlayerController::Move(float dt) {
    Vec3 wish(0);
    const float forward = Axis("Joystick Move Y");
    const float strafe = Axis("Joystick Move X");
    Vec3 fwd = transform().forward();
    Vec3 right = transform().right();
    // Flattened and normalized again so that a tilted body would neither climb nor slow down.
    fwd.y = right.y = 0;
    fwd = engine::math::Normalized(fwd);
    right = engine::math::Normalized(right);
    wish = fwd * forward + right * strafe;
    float limit = 1e9f;  // m this frame; a scripted walk never overshoots its point
    if (walking()) {
        const Vec3 toPoint = PathDirection(dt);
        // Zero means the walk has just ended, and the stick's wish stands for this frame.
        if (glm::length(toPoint) > 0) {
            wish = engine::math::Normalized(toPoint);
            limit = glm::length(toPoint);
        }
    }
    // A half-pushed stick walks at half speed, while a full diagonal, about 1.41 long, is cut to 1
    // and gains nothing.
    const float amount = std::min(glm::length(wish), 1.0f);
    const bool moving = amount > 0.01f;
    sprintActive = moving && (sprintWanted_ || Input::GetAction(Action::Sprint));
    const float speed = sprintActive ? sprintSpeed : walkSpeed;
    // With 0.4 m left to the point, sprinting at 6 m/s over a 0.1 s frame moves 0.4 m instead of
    // 0.6.
    const Vec3 motion =
        moving ? engine::math::Normalized(wish) * std::min(amount * speed * dt, limit) : Vec3(0);
    // The mover is stepped while standing still too, with zero velocity. It takes metres per
    // second, hence the division, which a zero dt must skip.
    if (engine::CharacterMover* m = mover.get()) {
        // The mover keeps the body out of walls and on the floor, at any frame length.
        m->SimpleMove(dt > 0 ? motion / dt : Vec3(0), dt);
    } else if (moving) {
        transform().Translate(motion);
    }
    Footsteps(dt, moving);
}

void PlayerController::Footsteps(float dt, bool moved) {
    if (!moved) {
        // Cleared at rest, so the first frame of movement sounds a step at once.
        stepTimer_ = 0;
        return;
    }
    stepTimer_ -= dt;
    if (stepTimer_ > 0) return;
    // Restarted before the floor check, so a step that falls due in the air is skipped and the
    // next waits a full interval.
    stepTimer_ = sprintActive ? sprintStepTime : walkStepTime;
    // Only feet on the floor make a sound.
    if (const engine::CharacterMover* m = mover.get(); m && !m->isGrounded()) return;
    engine::AudioSource* source = footstepsFx.get();
    if (!source || footSteps.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(footSteps.size()));
    if (const auto& clip = footSteps[static_cast<size_t>(pick)]) {
        source->volume = footStepVol;
        source->PlayOneShot(clip);
    }
}

}  // namespace kit
