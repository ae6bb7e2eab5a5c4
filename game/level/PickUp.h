#pragma once

#include <memory>

#include "engine/core/ActionList.h"
#include "engine/core/Math.h"
#include "kit/player/Usable.h"

namespace engine {
class AudioClip;
}

namespace game {

class LevelManager;

// What the eight pickups share: the player uses one (the kit calls PickUpItem), it changes the
// level (its own part), flashes its task-complete notice for 0.2 s, asks for the end-of-level
// interstitial, plays its sound where it stands, runs its authored actions and removes itself.
class PickUp : public kit::Usable {
  public:
    bool removeOnUse = true;
    std::shared_ptr<engine::AudioClip> pickupSound;  // optional
    engine::ActionList Pickup;

    void PickUpItem() override;
    void Start() override;

  protected:
    // The variant's change to the level, and the index of its notice in TaskCompleteOBJ.
    virtual void ChangeLevel(LevelManager& level) = 0;
    virtual int NoticeIndex() const = 0;

  private:
    engine::Vec3 placement_{0};  // cached before the first frame: where the sound plays
};

// Picture k (1..6): makes its wall spot usable and lights its collected indicator.
template <int K>
class PicturePickUp : public PickUp {
  public:
    PicturePickUp() { useLabel = "PICTURE"; }

  protected:
    void ChangeLevel(LevelManager& level) override;
    int NoticeIndex() const override { return K - 1; }
};

class PickUpPic1 : public PicturePickUp<1> {};
class PickUpPic2 : public PicturePickUp<2> {};
class PickUpPic3 : public PicturePickUp<3> {};
class PickUpPic4 : public PicturePickUp<4> {};
class PickUpPic5 : public PicturePickUp<5> {};
class PickUpPic6 : public PicturePickUp<6> {};

// The room key: removes the bedroom doors' blockers and the key hint. Each door answers with
// its lock and its hinges.
class RoomKeyPickUp : public PickUp {
  public:
    RoomKeyPickUp() { useLabel = "ROOM KEY"; }
    std::shared_ptr<engine::AudioClip> unlockSound;  // optional, at each door
    std::shared_ptr<engine::AudioClip> doorSound;    // optional, at each door

  protected:
    void ChangeLevel(LevelManager& level) override;
    int NoticeIndex() const override { return 6; }
};

// The lock pick: removes the gate's hint and its blocker; the gate creaks open.
class LockPickPickUp : public PickUp {
  public:
    LockPickPickUp() { useLabel = "LOCK PICK"; }
    std::shared_ptr<engine::AudioClip> gateSound;  // optional, at the gate

  protected:
    void ChangeLevel(LevelManager& level) override;
    int NoticeIndex() const override { return 8; }
};

}  // namespace game
