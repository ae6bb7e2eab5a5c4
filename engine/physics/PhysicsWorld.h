#pragma once

namespace engine {

// The physics world (Bullet underneath): colliders, trigger volumes, ray casts, character
// movers. Stepped by the frame loop once per fixed step; trigger callbacks are dispatched
// after the step, never from inside it.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* instance();

    // One fixed step of `dt` seconds.
    void Step(float dt);
    // Enter / stay / exit callbacks for the step just taken, in a deterministic order.
    void DispatchTriggers();
};

}  // namespace engine
