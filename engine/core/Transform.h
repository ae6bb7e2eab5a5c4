#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// Every game object owns exactly one. World values are computed from the parent chain and
// cached until something above them moves.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;  // degrees
    void SetLocalEulerAngles(const Vec3& degrees);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;  // degrees, each in [0, 360)
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    const Mat4& localToWorld() const;

    Vec3 forward() const;  // world +Z
    Vec3 right() const;    // world +X
    Vec3 up() const;       // world +Y
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    void LookAt(const Vec3& worldTarget, const Vec3& up = math::kUp);
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    // Re-parents; with worldPositionStays the world placement is kept, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child with this name, or null. Inactive children are found too.
    Transform* Find(const std::string& name) const;
    // Any descendant with this name, depth first, or null.
    Transform* FindDeep(const std::string& name) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    int GetSiblingIndex() const;

    // Bumped whenever this transform's world placement may have changed; lets physics and
    // rendering skip objects that did not move.
    uint64_t version() const { return version_; }
    // Asks to hear when this transform's world placement may change (it or an ancestor moved):
    // its object is then queued, once until taken, for World::TakeMovedWatched. Physics
    // watches its static colliders this way, so a step never visits geometry that stays put.
    void WatchMoves() { watched_ = true; }
    // Adds one to `*counter` too whenever its world placement may change (null: no longer), so
    // a registry of a few objects (the lamps) learns that one of them moved without visiting
    // each. The counter must outlive the transform or be taken back first.
    void CountMovesInto(uint64_t* counter) { moveCounter_ = counter; }

  private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    bool watched_ = false;             // see WatchMoves
    bool moveQueued_ = false;          // watched, moved, and not taken yet
    uint64_t* moveCounter_ = nullptr;  // see CountMovesInto
    uint64_t version_ = 1;
};

}  // namespace engine
