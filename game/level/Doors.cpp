/*
 * Turns contacts with colliders tagged CutScene into door movement and sound. The two swing-door
 * scripts pass each contact to a DoorHinge, which remembers its last aim, decides whether to creak
 * and hands the turn to SwingDoor. The front door sets animator flags instead, and a coroutine
 * restarted on each step clears them later.
 */
#include "game/level/Doors.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenArgs.h"
#include "kit/audio/ClipAtPoint.h"

namespace game {

namespace {
bool IsCutSceneActor(const engine::Collider& c) {
    return c.gameObject().CompareTag("CutScene");
}

// An index past the end gives null, which Swing ignores without recording an aim.
engine::GameObject* Leaf(const std::vector<engine::Ref<engine::GameObject>>& doors, size_t i) {
    return i < doors.size() ? doors[i].get() : nullptr;
}
}  // namespace

void SwingDoor(engine::GameObject* leaf, const engine::Vec3& euler) {
    if (!leaf) return;
    engine::Tween::RotateTo(*leaf, engine::TweenHash{{"rotation", euler},
                                                     {"time", 1.0f},
                                                     {"easetype", engine::EaseType::easeOutQuint}});
}

void DoorHinge::Swing(engine::GameObject* leaf, const engine::Vec3& eulerDegrees,
                      const std::shared_ptr<engine::AudioClip>& sound) {
    if (!leaf) return;
    // `target` starts at zero, so without `asked` a first turn to {0, 0, 0} would pass in silence.
    if (!asked || target != eulerDegrees)
        kit::PlayClipAt(sound, leaf->transform().position(), {0.9f, 1, 1, 1.5f, 25});
    asked = true;
    target = eulerDegrees;
    SwingDoor(leaf, eulerDegrees);
}

void DoorTweenScript::Start() {
    if (!DIT) DIT = this;
}

void DoorTweenScript::OnTriggerStay(engine::Collider& other) {
    if (!IsCutSceneActor(other)) return;
    // One hinge for each leaf: a shared one would see its target alternate between the two angles
    // and creak twice on every step.
    hinges_[0].Swing(Leaf(Door, 0), {0, 0, 180}, swingSound);
    hinges_[1].Swing(Leaf(Door, 1), {0, -180, 0}, swingSound);
}

void BedRoomDoor::OnTriggerStay(engine::Collider& other) {
    if (IsCutSceneActor(other)) hinge_.Swing(Leaf(Door, 0), {0, 90, 0}, swingSound);
}

void BedRoomDoor::OnTriggerExit(engine::Collider& other) {
    // Stay aims at 90 and exit at 180, so the calls stay, stay, exit creak on the first and the
    // third.
    if (IsCutSceneActor(other)) hinge_.Swing(Leaf(Door, 0), {0, 180, 0}, swingSound);
}

void FrontDoorOpenAnimation::SetParameters(bool on) {
    if (on && !open_) kit::PlayClipAt(openSound, transform().position(), {0.9f, 1, 1, 1.5f, 25});
    open_ = on;
    if (engine::GameObject* mom = Mom.get())
        if (auto* a = mom->GetComponent<engine::Animator>()) a->SetBool("Open", on);
    if (engine::GameObject* kid = Kid.get())
        if (auto* a = kid->GetComponent<engine::Animator>()) a->SetBool("KidIdle", on);
}

void FrontDoorOpenAnimation::OnTriggerStay(engine::Collider& other) {
    if (!IsCutSceneActor(other)) return;
    SetParameters(true);
    // The wait starts over on every step, so the parameters hold while the actor is inside and
    // fall back 3 s after its last step (an older wait must not reset them meanwhile).
    StopCoroutine("wait");
    StartCoroutine("wait", wait());
}

engine::Routine FrontDoorOpenAnimation::wait() {
    co_await engine::WaitForSeconds(3);
    // Clearing open_ here lets the next visit creak again; a return before the wait ends stays
    // silent.
    SetParameters(false);
}

}  // namespace game
