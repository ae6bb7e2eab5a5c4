#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class PhysicsWorld;

// A box of a mesh that can be shut and opened again after baking: a door that is locked until
// its blocker goes. Its polygons are kept apart from their neighbours, so shutting it closes
// exactly the doorway.
struct NavMeshArea {
    Vec3 min{0}, max{0};  // world, m
};

// What a navigation mesh is baked from: a level's walkable geometry in world space, and the
// agent it is made for. The defaults are a human-sized agent.
struct NavMeshBuildInput {
    std::string name = "navmesh";  // named in messages ("level03")
    TriangleMesh geometry;         // world space; floors face up (counter-clockwise from above)
    float agentRadius = 0.3f;      // m; near 0.3 keeps 1 m doorways open (0.6 closes them)
    float agentHeight = 1.8f;      // m, the lowest ceiling walked under
    float agentMaxClimb = 0.35f;   // m, the highest ledge walked up
    float agentMaxSlope = 45.0f;   // degrees [0, 90)
    float cellSize = 0.15f;        // m, horizontal voxel size [0.05, 1]; smaller is finer, slower
    float cellHeight = 0.1f;       // m, vertical voxel size [> 0]
    // How many of the mesh's tiles are baked at once: 0, as many as the machine has cores; 1,
    // one after the other. The mesh is the same either way.
    int threads = 0;
    // Areas that can be shut after baking (SetAreaShut), by index; all open when baked.
    // [Limit: <= kMaxAreas]
    std::vector<NavMeshArea> areas;
    static constexpr size_t kMaxAreas = 62;

    // The static solid colliders of the physics world as geometry.
    static NavMeshBuildInput FromStaticColliders(const PhysicsWorld& physics, std::string name);
};

enum class NavPathStatus {
    Complete,  // reaches the destination
    Partial,   // the destination cannot be reached: ends at the nearest reachable point
    Invalid,   // no path (start or end off the mesh)
};

// A path over a navigation mesh as the corners to walk straight between, start and end included.
struct NavMeshPath {
    std::vector<Vec3> corners;  // world, m
    NavPathStatus status = NavPathStatus::Invalid;
    float Length() const;
};

// A navigation mesh baked with Recast and queried with Detour. Agents use the current one.
class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes a mesh. Null, with one warning naming the input, when there is nothing walkable
    // (no geometry, every floor facing down, every floor too steep or too cramped).
    static std::shared_ptr<NavMesh> Bake(const NavMeshBuildInput& input);

    // The mesh agents walk on (null when none). Replacing it makes agents place themselves anew.
    static NavMesh* current();
    static void SetCurrent(std::shared_ptr<NavMesh> mesh);
    static uint64_t currentVersion();  // bumped by every SetCurrent
    // Bumped by every SetCurrent and every area shut or opened: where one can walk changed.
    static uint64_t walkableVersion();

    const std::string& name() const;
    int polygonCount() const;
    const NavMeshBuildInput& settings() const;  // the input's numbers (geometry not kept)

    // The point of the mesh nearest to `position` within `maxDistance` m. False when none.
    bool SamplePosition(const Vec3& position, float maxDistance, Vec3& nearest) const;
    // Where an agent standing at `position` is on the mesh: the point right below or above it,
    // on a polygon it stands over, at most `verticalTolerance` m away. A point beside the
    // mesh is found only within `horizontalTolerance` m of it. False when off the mesh.
    bool FindPlacement(const Vec3& position, float verticalTolerance, float horizontalTolerance,
                       Vec3& placed) const;
    // A path from `from` (on the mesh) towards `to`; `to` off the mesh is taken to the nearest
    // point within 2 m across and 4 m up or down. False (status Invalid) when there is none.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
    // Whether a straight walk over the mesh from `from` (on it) to `to` meets no edge of it.
    bool Raycast(const Vec3& from, const Vec3& to) const;
    // Shuts area `index` of the build input (no path, placement or sample crosses it) or opens
    // it again. False for an index the input did not have.
    bool SetAreaShut(size_t index, bool shut);
    bool IsAreaShut(size_t index) const;
    // How many polygons area `index` has (0: the box held nothing walkable).
    int AreaPolygonCount(size_t index) const;

    // The box the mesh fills, world space. False when empty.
    bool Bounds(Vec3& min, Vec3& max) const;
    // The mesh as Detour holds it, tile by tile in tile order: equal data, equal meshes.
    std::vector<unsigned char> Data() const;

  private:
    NavMesh();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
