#pragma once

#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// A trigger volume that fires authored actions when a chosen object enters, stays in or leaves
// it. The subject is the touching collider's object, or the root of its hierarchy with
// isInRoot. The tag test and the component test are independent: with both on and both
// matching, one contact fires its list twice; with neither on, nothing ever fires.
class TriggerRelay : public engine::Script {
  public:
    bool isInRoot = false;
    bool withTag = false;
    bool withComponent = false;
    engine::ActionList onTriggerEnter;
    engine::ActionList onTriggerStay;
    engine::ActionList onTriggerExit;

    void OnTriggerEnter(engine::Collider& other) override { Relay(other, onTriggerEnter); }
    void OnTriggerStay(engine::Collider& other) override { Relay(other, onTriggerStay); }
    void OnTriggerExit(engine::Collider& other) override { Relay(other, onTriggerExit); }

  protected:
    // The two settings, whose names differ between the two relays.
    virtual const engine::Component* ComponentToMatch() const = 0;
    virtual const std::string& TagToMatch() const = 0;

  private:
    void Relay(engine::Collider& other, const engine::ActionList& actions);
};

class SimpleTriggerHandler : public TriggerRelay {
  public:
    engine::Ref<engine::Component> collisionWith;
    std::string collisionTag;

  protected:
    const engine::Component* ComponentToMatch() const override { return collisionWith.get(); }
    const std::string& TagToMatch() const override { return collisionTag; }
};

class GenericTriggerHandler : public TriggerRelay {
  public:
    engine::Ref<engine::Component> CollisionWith;
    std::string CollisionTag;

  protected:
    const engine::Component* ComponentToMatch() const override { return CollisionWith.get(); }
    const std::string& TagToMatch() const override { return CollisionTag; }
};

}  // namespace game
