/*
 * Walks an object along a list of corners over the current navigation mesh. Each Update first
 * checks that the object is still where the agent last put it and that the mesh and its doors are
 * unchanged, placing or planning again if not, and then Advance covers one frame's distance. A
 * path is only planned from a valid placement, so SetDestination renews a stale one itself.
 * Positions the agent writes are read back into placedAt_, which is how a move by other code is
 * noticed.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kHorizontalSnap = 0.25f;  // m: an agent this close beside the mesh steps onto it
constexpr float kArrived = 1e-3f;         // m
}  // namespace

// The setters run over the copied def so that negative or non-finite numbers are corrected here
// too; autoBraking and placementTolerance are taken as given.
NavMeshAgent::NavMeshAgent(const NavMeshAgentDef& def) : def_(def) {
    SetSpeed(def.speed);
    SetAcceleration(def.acceleration);
    SetAngularSpeed(def.angularSpeed);
    SetStoppingDistance(def.stoppingDistance);
}

void NavMeshAgent::SetSpeed(float v) {
    def_.speed = std::isfinite(v) ? std::max(0.f, v) : 0.f;
}
// Kept above zero, because with no acceleration the speed could never leave 0.
void NavMeshAgent::SetAcceleration(float a) {
    def_.acceleration = std::isfinite(a) && a > 0 ? a : 1e-3f;
}
void NavMeshAgent::SetAngularSpeed(float w) {
    def_.angularSpeed = std::isfinite(w) ? std::max(0.f, w) : 0.f;
}
void NavMeshAgent::SetStoppingDistance(float d) {
    def_.stoppingDistance = std::isfinite(d) ? std::max(0.f, d) : 0.f;
}

void NavMeshAgent::SetStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) {
        currentSpeed_ = 0;
        velocity_ = Vec3(0);
    }
}

// After a mesh swap onMesh_ still speaks of the old mesh, so the version must match as well.
bool NavMeshAgent::isOnNavMesh() const {
    return onMesh_ && isActiveAndEnabled() && NavMesh::current() &&
           meshVersion_ == NavMesh::currentVersion();
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || next_ >= corners_.size()) return 0;
    Vec3 at = transform().position();
    float total = 0;
    for (size_t i = next_; i < corners_.size(); ++i) {
        total += glm::length(corners_[i] - at);
        at = corners_[i];
    }
    return total;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    shortOfDestination_ = false;
    corners_.clear();
    next_ = 0;
    status_ = NavPathStatus::Invalid;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

// The version and position are recorded even when no place is found, so Update does not search
// again each frame until the object moves or the mesh is replaced.
bool NavMeshAgent::Place() {
    placed_ = true;
    meshVersion_ = NavMesh::currentVersion();
    const NavMesh* mesh = NavMesh::current();
    const Vec3 at = transform().position();
    placedAt_ = at;
    onMesh_ = false;
    if (!mesh) return false;
    Vec3 found;
    if (!mesh->FindPlacement(at, def_.placementTolerance, kHorizontalSnap, found)) return false;
    onMesh_ = true;
    transform().SetPosition(found);
    placedAt_ = transform().position();
    return true;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isActiveAndEnabled()) return false;
    if (!placed_ || meshVersion_ != NavMesh::currentVersion() ||
        transform().position() != placedAt_)
        Place();
    destination_ = target;
    if (!onMesh_) {
        ResetPath();
        return false;
    }
    NavMeshPath path;
    if (!NavMesh::current()->CalculatePath(transform().position(), target, path)) {
        ResetPath();
        return false;
    }
    // currentSpeed_ is left alone, so an agent that plans again on the way keeps its pace.
    corners_ = std::move(path.corners);
    shortOfDestination_ = false;
    walkableVersion_ = NavMesh::walkableVersion();
    // Corner 0 is the start, where the agent already stands; a path of one corner has nothing else
    // to aim at.
    next_ = corners_.size() > 1 ? 1 : 0;
    status_ = path.status;
    hasPath_ = true;
    return true;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    const NavMesh* mesh = NavMesh::current();
    Vec3 found;
    if (!mesh || !mesh->FindPlacement(position, def_.placementTolerance, kHorizontalSnap, found))
        return false;
    ResetPath();
    transform().SetPosition(found);
    placed_ = true;
    onMesh_ = true;
    meshVersion_ = NavMesh::currentVersion();
    placedAt_ = transform().position();
    return true;
}

void NavMeshAgent::OnEnable() {
    Place();
}

void NavMeshAgent::OnDisable() {
    // Halts at once; the path stays for when it is enabled again.
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
    placed_ = false;
}

void NavMeshAgent::Update() {
    if (!placed_ || meshVersion_ != NavMesh::currentVersion() ||
        transform().position() != placedAt_) {
        // Moved by someone else, or a new mesh: find its place again and replan from there.
        const bool replan = hasPath_;
        // An agent waiting at the end of a partial path has no path to replan here; the next
        // Update does it, since a new mesh changes walkableVersion() too.
        Place();
        if (!onMesh_)
            ResetPath();
        else if (replan)
            SetDestination(destination_);
    } else if ((hasPath_ || shortOfDestination_) &&
               walkableVersion_ != NavMesh::walkableVersion()) {
        // A door was shut or opened: the way there may be another now.
        SetDestination(destination_);
    }
    // Tested after the replanning above, so a stopped agent's path stays up to date.
    if (!onMesh_ || stopped_ || !hasPath_) {
        currentSpeed_ = 0;
        velocity_ = Vec3(0);
        return;
    }
    Advance(Time::deltaTime());
}

void NavMeshAgent::Advance(float dt) {
    // Written this way round to turn away NaN too; dt is a divisor below.
    if (!(dt > 0)) return;
    const float stop = def_.stoppingDistance;
    float remaining = remainingDistance();
    auto arrive = [this] {
        // At the end of a partial path it still wants its destination, should a door open.
        shortOfDestination_ = status_ == NavPathStatus::Partial;
        // Unlike ResetPath, this keeps status_, so pathStatus() still tells how the finished path
        // ended.
        hasPath_ = false;
        corners_.clear();
        next_ = 0;
        currentSpeed_ = 0;
        velocity_ = Vec3(0);
    };
    if (remaining <= stop + kArrived) {
        arrive();
        return;
    }
    float target = def_.speed;
    if (def_.autoBraking)
        target = std::min(target, std::sqrt(2 * def_.acceleration * (remaining - stop)));
    currentSpeed_ = math::MoveTowards(currentSpeed_, target, def_.acceleration * dt);
    // Braking by the square root never quite arrives: let the last centimetre go.
    if (currentSpeed_ * dt < 0.01f && remaining - stop < 0.01f)
        currentSpeed_ = (remaining - stop) / dt;
    float step = std::min(currentSpeed_ * dt, remaining - stop);

    Vec3 pos = transform().position();
    Vec3 heading(0);
    // One step may pass several corners: with 0.5 m to go and a corner 0.2 m ahead, the other 0.3
    // m is spent on the next leg.
    while (step > 0 && next_ < corners_.size()) {
        const Vec3 to = corners_[next_] - pos;
        const float d = glm::length(to);
        if (d <= step) {
            pos = corners_[next_];
            step -= d;
            ++next_;
            if (d > 1e-6f) heading = to / d;
            continue;
        }
        heading = to / d;
        pos += heading * step;
        step = 0;
    }
    velocity_ = heading * currentSpeed_;
    transform().SetPosition(pos);
    placedAt_ = transform().position();

    const float flat = std::sqrt(heading.x * heading.x + heading.z * heading.z);
    // A heading that is zero or straight up or down gives no yaw. Yaw 0 faces +z and 90 faces +x,
    // hence atan2(x, z).
    if (flat > 1e-4f && def_.angularSpeed > 0) {
        const float want = glm::degrees(std::atan2(heading.x, heading.z));
        const float have = transform().eulerAngles().y;
        const float yaw = math::MoveTowardsAngle(have, want, def_.angularSpeed * dt);
        transform().SetRotation(math::AngleAxis(yaw, math::kUp));
    }
    remaining = remainingDistance();
    // Checked again after the move, so hasPath() turns false in the frame of arrival.
    if (next_ >= corners_.size() || remaining <= stop + kArrived) arrive();
}

}  // namespace engine
