#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;

float Horizontal(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}
}  // namespace

CharacterMover::CharacterMover(const CharacterMoverDef& def)
    : Collider(colliders::Capsule(def.radius, def.height, def.center)), mdef_(def) {}

CapsuleQuery CharacterMover::Query(const Vec3& center) const {
    CapsuleQuery q;
    q.center = center;
    q.radius = mdef_.radius;
    q.height = mdef_.height;
    q.ignoreObject = &gameObject();
    q.self = this;
    q.layerMask = mdef_.layerMask;
    return q;
}

bool CharacterMover::Walkable(const Vec3& normal) const {
    return normal.y >= std::cos(glm::radians(mdef_.slopeLimit)) - 1e-4f;
}

// Ground under a capsule is either a walkable surface or the edge of a ledge low enough to
// step onto: a rounded bottom resting on an edge sees a tilted normal even on flat steps, so
// the surface just beyond the edge is what decides.
bool CharacterMover::Standable(const PhysicsWorld& w, const Vec3& center,
                               const ShapeCastHit& hit) const {
    if (Walkable(hit.normal)) return true;
    const float feet = center.y - mdef_.height * 0.5f;
    if (hit.point.y > feet + mdef_.stepOffset + mdef_.skinWidth || hit.point.y > center.y)
        return false;
    Vec3 out(hit.point.x - center.x, 0, hit.point.z - center.z);
    const float len = glm::length(out);
    if (len < 1e-4f) return false;
    out /= len;
    const Vec3 origin = hit.point + out * 0.02f + Vec3(0, 0.05f, 0);
    for (const RaycastHit& h : w.RaycastAll(origin, Vec3(0, -1, 0), 0.1f, mdef_.layerMask)) {
        if (h.collider && h.collider->transform().IsChildOf(transform())) continue;
        return Walkable(h.normal);
    }
    return false;
}

// A cheap look before the sweeps of a step: just beyond where the capsule was stopped, is there
// a top within a step's height to stand on? A tall wall has none (the ray starts inside it).
bool CharacterMover::MayBeStep(const PhysicsWorld& w, const Vec3& center, const Vec3& dir,
                               const ShapeCastHit& hit) const {
    const float feet = center.y - mdef_.height * 0.5f;
    if (hit.point.y > feet + mdef_.stepOffset + mdef_.skinWidth) return false;
    Vec3 into(-hit.normal.x, 0, -hit.normal.z);
    if (glm::length(into) < 1e-3f) into = Vec3(dir.x, 0, dir.z);
    into = math::Normalized(into);
    const float top = feet + mdef_.stepOffset + 2 * mdef_.skinWidth;
    const Vec3 origin(hit.point.x + into.x * 0.05f, top, hit.point.z + into.z * 0.05f);
    // Down to just above its feet: the floor it stands on is no step.
    for (const RaycastHit& h : w.RaycastAll(origin, Vec3(0, -1, 0),
                                            top - feet - 0.5f * mdef_.skinWidth, mdef_.layerMask)) {
        if (h.collider && h.collider->transform().IsChildOf(transform())) continue;
        return Walkable(h.normal);
    }
    return false;
}

CharacterMover::Slide CharacterMover::SlideMove(const PhysicsWorld& w, const Vec3& start,
                                                const Vec3& motion, bool horizontal,
                                                uint32_t& flags) const {
    Slide s{start, false};
    Vec3 remaining = motion;
    Vec3 firstNormal(0);
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(remaining);
        if (len < kMinMove) break;
        ShapeCastHit hit;
        if (!w.CapsuleCast(Query(s.end), remaining, hit)) {
            s.end += remaining;
            break;
        }
        s.blocked = true;
        if (horizontal && !s.lowObstacle) s.lowObstacle = MayBeStep(w, s.end, remaining / len, hit);
        if (hit.normal.y > 0.7f)
            flags |= kCollidedBelow;
        else if (hit.normal.y < -0.7f)
            flags |= kCollidedAbove;
        else
            flags |= kCollidedSides;
        const Vec3 dir = remaining / len;
        const float travel = std::max(0.f, hit.distance - mdef_.skinWidth);
        s.end += dir * travel;
        Vec3 rest = dir * (len - travel);
        Vec3 n = hit.normal;
        if (horizontal && !Walkable(n)) {
            // A wall pushes sideways only: walking into it never lifts or sinks the capsule.
            n.y = 0;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        rest -= n * glm::dot(rest, n);
        if (i > 0 && glm::dot(rest, firstNormal) < 0) {
            // In a crease between two surfaces: slide along the line where they meet.
            Vec3 crease = glm::cross(firstNormal, n);
            if (glm::length(crease) < 1e-4f) break;
            crease = glm::normalize(crease);
            rest = crease * glm::dot(rest, crease);
        }
        if (i == 0) firstNormal = n;
        if (glm::dot(rest, motion) <= 0) break;  // a corner would turn it back
        remaining = rest;
    }
    return s;
}

CharacterMover::Vertical CharacterMover::SweepVertical(const PhysicsWorld& w, const Vec3& start,
                                                       float distance) const {
    Vertical v;
    v.travel = std::abs(distance);
    if (v.travel < kMinMove) return v;
    // Straight up or down, the first thing met is met by the end cap: sweeping that sphere alone
    // is exact, and much cheaper than the whole capsule.
    CapsuleQuery cap = Query(start);
    const float spine = std::max(0.f, mdef_.height * 0.5f - mdef_.radius);
    cap.center.y += distance > 0 ? spine : -spine;
    cap.height = 2 * mdef_.radius;
    if (!w.CapsuleCast(cap, Vec3(0, distance, 0), v.hit)) return v;
    v.blocked = true;
    v.travel = std::max(0.f, v.hit.distance - mdef_.skinWidth);
    return v;
}

uint32_t CharacterMover::Move(const Vec3& displacement) {
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
        !std::isfinite(displacement.z))
        return flags_ = kCollidedNone;  // a bad speed or time must not fling it through walls
    PhysicsWorld* w = PhysicsWorld::instance();
    if (!w || !isActiveAndEnabled()) {
        transform().Translate(displacement);
        return flags_ = kCollidedNone;
    }
    uint32_t flags = kCollidedNone;
    Vec3 pos = transform().position() + mdef_.center;
    // Start free: something may have been put into the capsule (a teleport, a door).
    pos += w->ComputePenetration(Query(pos));

    const Vec3 horizontal(displacement.x, 0, displacement.z);
    const float vertical = displacement.y;
    if (Horizontal(horizontal) > kMinMove) {
        uint32_t plainFlags = kCollidedNone;
        const Slide plain = SlideMove(*w, pos, horizontal, true, plainFlags);
        Vec3 chosen = plain.end;
        uint32_t chosenFlags = plainFlags;
        if (plain.lowObstacle && mdef_.stepOffset > 0 && (grounded_ || vertical <= 0)) {
            // Step: up, across, back down onto what is there.
            const Vertical up = SweepVertical(*w, pos, mdef_.stepOffset);
            if (up.travel > 1e-3f) {
                uint32_t stepFlags = kCollidedNone;
                const Slide across =
                    SlideMove(*w, pos + Vec3(0, up.travel, 0), horizontal, true, stepFlags);
                const Vertical down = SweepVertical(*w, across.end, -up.travel);
                const Vec3 landed = across.end - Vec3(0, down.travel, 0);
                // What it lands on must be within a step of where it stood.
                const float feet = pos.y - mdef_.height * 0.5f;
                const bool footing = !down.blocked || (down.hit.point.y <= feet + mdef_.stepOffset +
                                                                               mdef_.skinWidth &&
                                                       Standable(*w, landed, down.hit));
                if (footing && Horizontal(landed - pos) > Horizontal(plain.end - pos) + 1e-4f) {
                    chosen = landed;
                    chosenFlags = stepFlags | (down.blocked ? kCollidedBelow : kCollidedNone);
                }
            }
        }
        pos = chosen;
        flags |= chosenFlags;
    }

    bool onGround = false;
    if (vertical > kMinMove) {
        const Vertical v = SweepVertical(*w, pos, vertical);
        pos.y += v.travel;
        if (v.blocked) flags |= kCollidedAbove;
    } else {
        // Down (or not at all): one sweep finds where the fall ends and, for a capsule that stood
        // on the ground, the ground within a step below, so that it walks down stairs and
        // slopes instead of flying off each edge.
        const float fall = std::max(0.f, -vertical);
        const float reach = std::max(fall, grounded_ ? mdef_.stepOffset : 2 * mdef_.skinWidth);
        const Vertical v = SweepVertical(*w, pos, -reach);
        if (!v.blocked) {
            pos.y -= fall;
        } else if (v.travel <= fall) {
            pos.y -= v.travel;
            flags |= kCollidedBelow;
            if (Standable(*w, pos, v.hit)) {
                onGround = true;
            } else {
                // Too steep to stand on: the rest of the fall slides down along it.
                Vec3 rest(0, v.travel - fall, 0);
                rest -= v.hit.normal * glm::dot(rest, v.hit.normal);
                uint32_t slideFlags = kCollidedNone;
                pos = SlideMove(*w, pos, rest, false, slideFlags).end;
            }
        } else if ((grounded_ || v.travel <= fall + 2 * mdef_.skinWidth) &&
                   Standable(*w, pos - Vec3(0, v.travel, 0), v.hit)) {
            pos.y -= v.travel;
            onGround = true;
            flags |= kCollidedBelow;
        } else {
            pos.y -= fall;
        }
    }
    grounded_ = onGround;
    flags_ = flags;
    transform().SetPosition(pos - mdef_.center);
    return flags;
}

uint32_t CharacterMover::SimpleMove(const Vec3& velocity) {
    return SimpleMove(velocity, Time::deltaTime());
}

uint32_t CharacterMover::SimpleMove(const Vec3& velocity, float dt) {
    if (!(dt > 0)) return flags_;
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
    verticalSpeed_ = std::max(verticalSpeed_ - mdef_.gravity * dt, -mdef_.maxFallSpeed);
    const Vec3 before = transform().position();
    const uint32_t flags = Move(Vec3(velocity.x * dt, verticalSpeed_ * dt, velocity.z * dt));
    if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
    if ((flags & kCollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
    velocity_ = (transform().position() - before) / dt;
    return flags;
}

}  // namespace engine
