#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

struct NavMeshAgentDef {
    float speed = 3.5f;               // m/s, top speed along the path [>= 0]
    float acceleration = 8.0f;        // m/s^2, speeding up and braking [> 0]
    float angularSpeed = 120.0f;      // degrees/s, turning towards the way it walks [>= 0]
    float stoppingDistance = 0.0f;    // m, it stops this far from the destination [>= 0]
    bool autoBraking = true;          // slow down so as to stop at the destination
    float placementTolerance = 1.0f;  // m, how far above or below the mesh it may stand
};

// Walks its object over the current navigation mesh towards a destination, in its Update:
// along the straight path, turning at `angularSpeed` (yaw only), speeding up and braking at
// `acceleration`. The object's position is the agent's feet. An agent whose object does not
// stand on the mesh (over a polygon, within `placementTolerance` above or below) is off the
// mesh: it accepts no destination and never moves until it is moved onto the mesh (or
// warped). Disabling the component halts it; it keeps its path for when it is enabled again.
// A door shut or opened on the mesh (NavMeshObstacle) makes it plan its way again.
class NavMeshAgent : public Component {
  public:
    explicit NavMeshAgent(const NavMeshAgentDef& def = {});

    // Plans a path to `target` (the nearest reachable point when it cannot be reached).
    // False when the agent is off the mesh or disabled, or no path exists; then it has none.
    bool SetDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    void ResetPath();

    float speed() const { return def_.speed; }
    void SetSpeed(float metresPerSecond);
    float acceleration() const { return def_.acceleration; }
    void SetAcceleration(float metresPerSecondSquared);
    float angularSpeed() const { return def_.angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float stoppingDistance() const { return def_.stoppingDistance; }
    void SetStoppingDistance(float metres);
    bool autoBraking() const { return def_.autoBraking; }
    void SetAutoBraking(bool on) { def_.autoBraking = on; }

    // A stopped agent stands where it is and keeps its path; Resume walks on.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }  // paths are planned at once
    NavPathStatus pathStatus() const { return status_; }
    // Metres left along the path; 0 with no path.
    float remainingDistance() const;
    const std::vector<Vec3>& pathCorners() const { return corners_; }
    // Enabled, active, and standing on the current mesh.
    bool isOnNavMesh() const;
    Vec3 velocity() const { return velocity_; }  // m/s

    // Moves the object to `position` if that is on the mesh, dropping the path. False (and no
    // move) when it is not.
    bool Warp(const Vec3& position);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool Place();  // finds the object's place on the current mesh; false when off it
    void Advance(float dt);

    NavMeshAgentDef def_;
    Vec3 destination_{0};
    std::vector<Vec3> corners_;  // the straight path, start first
    size_t next_ = 0;            // index of the corner walked towards
    NavPathStatus status_ = NavPathStatus::Invalid;
    bool hasPath_ = false;
    bool shortOfDestination_ = false;  // arrived at the end of a partial path
    bool stopped_ = false;
    bool onMesh_ = false;
    float currentSpeed_ = 0;  // m/s along the path
    Vec3 velocity_{0};
    Vec3 placedAt_{0};              // where the agent last put its object
    uint64_t meshVersion_ = 0;      // NavMesh::currentVersion() when last placed
    uint64_t walkableVersion_ = 0;  // NavMesh::walkableVersion() when the path was planned
    bool placed_ = false;
};

}  // namespace engine
