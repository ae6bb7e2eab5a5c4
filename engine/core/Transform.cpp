/*
 * Stores placement as local position, rotation and scale, and derives world values through the
 * chain of parents. The world matrix is a cache: a local setter marks the transform and its whole
 * subtree dirty, and localToWorld rebuilds it on the next read, ancestors first. World setters
 * convert to local space and go through the local setters, so MarkDirty sees their changes too.
 * SetParent keeps the parent pointer and the parent's child list in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Normalized on every write, so that rounding from repeated products cannot build up and
    // distort the matrix.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
Vec3 Transform::localEulerAngles() const {
    return math::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& d) {
    SetLocalRotation(math::FromEuler(d));
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Read from right to left: a point is scaled, then rotated, then moved.
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Multiplies the rotations alone, because the world matrix has scale mixed into its axes.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return glm::normalize(q);
}

Vec3 Transform::eulerAngles() const {
    return math::ToEuler(rotation());
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // A product per axis that takes no account of rotations between the levels.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    if (parent_) {
        // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as
        // local (2, 0, 0).
        const Mat4 inv = glm::inverse(parent_->localToWorld());
        SetLocalPosition(Vec3(inv * Vec4(p, 1)));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(const Quat& q) {
    if (parent_) {
        // World rotation is parent * local, so the local one is inverse(parent) * world.
        SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetEulerAngles(const Vec3& d) {
    SetRotation(math::FromEuler(d));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::forward() const {
    return glm::normalize(rotation() * math::kForward);
}
Vec3 Transform::right() const {
    return glm::normalize(rotation() * math::kRight);
}
Vec3 Transform::up() const {
    return glm::normalize(rotation() * math::kUp);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}
Vec3 Transform::TransformDirection(const Vec3& local) const {
    // Rotation only: position and scale have no effect, so the length is kept.
    return rotation() * local;
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation is left as it
    // was.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // std::remove keeps the other children in order, which GetChild and GetSiblingIndex depend on.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so this also rules out self-parenting. A cycle would
    // make the walks up the parents endless.
    HH_ASSERT(!newParent || !newParent->IsChildOf(*this), "a transform cannot parent its ancestor");
    // The world values and active state must be read before detaching, while the old parent still
    // contributes to them.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        MarkDirty();
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent of scale 2 is stored as 3. An axis on which the parent is 0
        // cannot be divided, so it takes the world scale directly.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        // The local values stay, but the world matrix now depends on another parent.
        MarkDirty();
    }
    owner_.OnHierarchyActiveMayHaveChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->owner_.name() == name) return c;
    return nullptr;
}

Transform* Transform::FindDeep(const std::string& name) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == name) return c;
        // Depth first: a match below an earlier child wins over a later direct child.
        if (Transform* d = c->FindDeep(name)) return d;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    if (moveCounter_) ++*moveCounter_;
    // moveQueued_ keeps the object from being queued again while it is set, however many setters
    // run.
    if (watched_ && !moveQueued_ && World::HasCurrent()) {
        moveQueued_ = true;
        World::Current().QueueMovedWatched(owner_);
    }
    // Goes down even when a child is already dirty, because its version and move counter must
    // register each change.
    for (Transform* c : children_) c->MarkDirty();
}

}  // namespace engine
