#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kit/npc/Npc.h"
#include "kit/player/Usable.h"

namespace kit {

class PlayerController;

// The player's use action. Every frame it looks along the view for the first thing within
// reach (PlayerController::reach, about 2.5 m): a Usable there (on the object hit or a parent)
// is offered, and so is an NPC; a wall or any other solid in the way offers nothing, and
// trigger volumes are looked through. The on-screen hand and use button show while something
// is offered (currentUsable / offeredObject); Space or the button uses it: a Usable's
// PickUpItem(), an NPC's CommandNPC(). Sits on the player's root beside PlayerController.
class UseAction : public engine::Script {
  public:
    uint32_t layerMask = 0xFFFFFFFFu;  // layers the use ray meets

    // What is offered now (refreshed each frame and by Refresh), or null.
    Usable* currentUsable() const { return usable_.get(); }
    Npc* currentNpc() const { return npc_.get(); }
    engine::GameObject* offeredObject() const;

    // Looks again at once (after a teleport or a turn within the frame).
    void Refresh();
    // Uses what is offered. False, with the reason, when nothing is.
    bool UseFaced(std::string& why);
    // Uses the usable (or NPC) on `object` directly, if the player could reach it: within
    // reach of the view and with no solid in between. False, with the reason, otherwise.
    bool UseObject(engine::GameObject& object, std::string& why);

    void Update() override;

  private:
    PlayerController* controller() const;
    bool Use(Usable* usable, Npc* npc, std::string& why);

    engine::Ref<Usable> usable_;
    engine::Ref<Npc> npc_;
};

}  // namespace kit
