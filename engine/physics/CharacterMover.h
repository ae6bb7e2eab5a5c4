#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct CharacterMoverDef {
    float radius = 0.3f;              // m [> 0]
    float height = 1.8f;              // m, caps included [>= 2 * radius]
    Vec3 center{0, 0.9f, 0};          // m, the capsule's middle relative to the object's origin
    float stepOffset = 0.3f;          // m, the highest ledge walked up without jumping [>= 0]
    float slopeLimit = 45.0f;         // degrees, the steepest ground stood on [0, 90)
    float skinWidth = 0.02f;          // m, the gap kept to surfaces [> 0, small]
    float gravity = 9.81f;            // m/s^2, downwards, for SimpleMove
    float maxFallSpeed = 40.0f;       // m/s
    uint32_t layerMask = kAllLayers;  // layers that block it
};

// Which sides touched something during the last move.
enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

// An upright capsule moved by sweeps: it slides along walls, walks up ledges up to
// `stepOffset` and slopes up to `slopeLimit`, falls under gravity and never passes through a
// solid, however far one call moves it (so any frame rate is safe). It is a collider too: a
// moving (kinematic) capsule that triggers see and rays hit. It moves only when told to; the
// object's transform is its position (the capsule's bottom at `center.y - height / 2`).
class CharacterMover : public Collider {
  public:
    explicit CharacterMover(const CharacterMoverDef& def = {});

    const CharacterMoverDef& moverDef() const { return mdef_; }

    // Moves by `displacement` (m, world) as far as solids allow. Returns CollisionFlags.
    uint32_t Move(const Vec3& displacement);
    // Walks at `velocity` (m/s, its vertical part ignored) for `dt` seconds (the frame's
    // delta time when left out), with gravity.
    uint32_t SimpleMove(const Vec3& velocity);
    uint32_t SimpleMove(const Vec3& velocity, float dt);

    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    Vec3 velocity() const { return velocity_; }  // m/s of the last SimpleMove
    float verticalSpeed() const { return verticalSpeed_; }
    void SetVerticalSpeed(float metresPerSecond) { verticalSpeed_ = metresPerSecond; }

  private:
    struct Slide {
        Vec3 end;
        bool blocked = false;
        bool lowObstacle = false;  // something it hit might be a step: low, with a top to stand on
    };
    struct Vertical {
        float travel = 0;  // m, always >= 0
        bool blocked = false;
        ShapeCastHit hit;
    };
    CapsuleQuery Query(const Vec3& center) const;
    // Collide and slide; `horizontal` keeps walls from lifting or sinking the capsule.
    Slide SlideMove(const PhysicsWorld& w, const Vec3& start, const Vec3& motion, bool horizontal,
                    uint32_t& flags) const;
    Vertical SweepVertical(const PhysicsWorld& w, const Vec3& start, float distance) const;
    bool Walkable(const Vec3& normal) const;
    bool Standable(const PhysicsWorld& w, const Vec3& center, const ShapeCastHit& hit) const;
    bool MayBeStep(const PhysicsWorld& w, const Vec3& center, const Vec3& dir,
                   const ShapeCastHit& hit) const;

    CharacterMoverDef mdef_;
    bool grounded_ = false;
    uint32_t flags_ = kCollidedNone;
    Vec3 velocity_{0};
    float verticalSpeed_ = 0;
};

}  // namespace engine
