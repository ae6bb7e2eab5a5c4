/*
 * Runs what happens when an item is used: PickUpItem holds the shared sequence and calls
 * ChangeLevel, where each kind of pickup unlocks or removes its own part of the level. Start must
 * have run first, since the sound plays at the position it caches. With no running level, the
 * level change and the notice are skipped, but the ad, sound, actions and removal still go ahead.
 */
#include "game/level/PickUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ads/AdsManager.h"
#include "game/gameplay/LevelManager.h"
#include "kit/audio/ClipAtPoint.h"

namespace game {

namespace {
void Activate(std::vector<engine::Ref<engine::GameObject>>& list, size_t i) {
    if (i < list.size())
        if (engine::GameObject* o = list[i].get()) o->SetActive(true);
}

// Where a thing made of parts stands: the middle of its children (the gate's bars), or its own
// place when it has none.
engine::Vec3 Middle(engine::GameObject& o) {
    const auto& children = o.transform().children();
    // Also keeps the division below from dividing by zero.
    if (children.empty()) return o.transform().position();
    engine::Vec3 sum(0);
    for (const engine::Transform* c : children) sum += c->position();
    // A plain mean, so crowded children pull it their way: x of 0, 1 and 5 gives 2, not the
    // halfway 2.5.
    return sum / static_cast<float>(children.size());
}

// The house answering: loud enough to carry through a few rooms, as a door or a gate does.
constexpr kit::ClipAtPointDef kHouseSound{0.9f, 1, 1, 1.5f, 25};
}  // namespace

void PickUp::Start() {
    placement_ = transform().position();
}

void PickUp::PickUpItem() {
    LevelManager* level = RunningLevel();
    if (level) {
        ChangeLevel(*level);
        // Pictures use 0 to 5, the room key 6 and the lock pick 8, so the list needs nine entries
        // for all of them to show a notice.
        const size_t n = static_cast<size_t>(NoticeIndex());
        if (n < level->TaskCompleteOBJ.size())
            if (engine::GameObject* notice = level->TaskCompleteOBJ[n].get()) {
                notice->SetActive(true);
                engine::Destroy(notice, 0.2);
            }
    }
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowGameOverAd();
    if (pickupSound) kit::PlayClipAt(pickupSound, placement_, {0.75f, 1, 1, 1, 500});
    Pickup.Invoke();
    // Comes last because the steps above still use this object's members.
    if (removeOnUse) engine::Destroy(gameObject());
}

template <int K>
void PicturePickUp<K>::ChangeLevel(LevelManager& level) {
    Activate(level.PictureTriggers, K - 1);
    Activate(level.Mission1Pictures, K - 1);
}

// The body of ChangeLevel is visible only here, so each K in use needs its own instantiation; a
// new picture number would fail to link without one.
template class PicturePickUp<1>;
template class PicturePickUp<2>;
template class PicturePickUp<3>;
template class PicturePickUp<4>;
template class PicturePickUp<5>;
template class PicturePickUp<6>;

void RoomKeyPickUp::ChangeLevel(LevelManager& level) {
    for (auto& blocker : level.MissionDoorCollider)
        if (engine::GameObject* b = blocker.get()) {
            // Both sounds take their place from the blocker, so they come before its removal.
            kit::PlayClipAt(unlockSound, Middle(*b), kHouseSound);
            kit::PlayClipAt(doorSound, Middle(*b), kHouseSound);
            engine::Destroy(b);
        }
    if (engine::GameObject* hint = level.BedRoomColliderPopUp.get()) engine::Destroy(hint);
}

void LockPickPickUp::ChangeLevel(LevelManager& level) {
    if (engine::GameObject* hint = level.MainEnteranceGateColliderPopUp.get())
        engine::Destroy(hint);
    if (engine::GameObject* gate = level.MainEnteranceGateCollider.get()) {
        kit::PlayClipAt(gateSound, Middle(*gate), kHouseSound);
        engine::Destroy(gate);
    }
}

}  // namespace game
