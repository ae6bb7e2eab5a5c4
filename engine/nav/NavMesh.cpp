#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxQueryNodes = 2048;
constexpr unsigned short kWalkFlag = 1;  // the default query filter rejects flag 0
constexpr unsigned short kShutFlag = 2;  // a shut area: the filter excludes it
// Recast area ids: 0 the open floor, 1 + i the shuttable area i (RC_WALKABLE_AREA is 63).
constexpr unsigned char kFirstArea = 1;

std::shared_ptr<NavMesh>& CurrentMesh() {
    static std::shared_ptr<NavMesh> mesh;
    return mesh;
}
uint64_t currentVersionCounter = 0;
uint64_t walkableVersionCounter = 0;

// Recast's build steps allocate their own structures; these free them on every way out.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

float NavMeshPath::Length() const {
    float total = 0;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

NavMeshBuildInput NavMeshBuildInput::FromStaticColliders(const PhysicsWorld& physics,
                                                         std::string name) {
    NavMeshBuildInput input;
    input.name = std::move(name);
    physics.CollectStaticGeometry(input.geometry);
    return input;
}

struct NavMesh::Impl {
    NavMeshBuildInput settings;  // without geometry
    int polygons = 0;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<std::vector<dtPolyRef>> areaPolys;  // per shuttable area
    std::vector<bool> areaShut;

    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    dtPolyRef Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& nearest, bool* over) const {
        dtPolyRef ref = 0;
        float pt[3];
        const dtStatus s = query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, pt, over);
        if (dtStatusFailed(s) || ref == 0) return 0;
        nearest = Vec3(pt[0], pt[1], pt[2]);
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

const std::string& NavMesh::name() const {
    return impl_->settings.name;
}
int NavMesh::polygonCount() const {
    return impl_->polygons;
}
const NavMeshBuildInput& NavMesh::settings() const {
    return impl_->settings;
}

NavMesh* NavMesh::current() {
    return CurrentMesh().get();
}
void NavMesh::SetCurrent(std::shared_ptr<NavMesh> mesh) {
    CurrentMesh() = std::move(mesh);
    ++currentVersionCounter;
    ++walkableVersionCounter;
}
uint64_t NavMesh::currentVersion() {
    return currentVersionCounter;
}
uint64_t NavMesh::walkableVersion() {
    return walkableVersionCounter;
}

bool NavMesh::SetAreaShut(size_t index, bool shut) {
    Impl& m = *impl_;
    if (index >= m.areaShut.size()) return false;
    if (m.areaShut[index] == shut) return true;
    m.areaShut[index] = shut;
    for (dtPolyRef ref : m.areaPolys[index])
        m.mesh->setPolyFlags(ref, shut ? kShutFlag : kWalkFlag);
    ++walkableVersionCounter;
    return true;
}

bool NavMesh::IsAreaShut(size_t index) const {
    return index < impl_->areaShut.size() && impl_->areaShut[index];
}

int NavMesh::AreaPolygonCount(size_t index) const {
    return index < impl_->areaPolys.size() ? static_cast<int>(impl_->areaPolys[index].size()) : 0;
}

std::shared_ptr<NavMesh> NavMesh::Bake(const NavMeshBuildInput& in) {
    auto noWalkableArea = [&](const char* why) {
        Log::Warning("Navigation mesh '" + in.name + "': no walkable area (" + why +
                     "); agents on it stay where they are");
        return std::shared_ptr<NavMesh>();
    };
    const TriangleMesh& g = in.geometry;
    if (g.empty() || g.vertices.size() < 3) return noWalkableArea("no geometry");
    for (uint32_t i : g.indices)
        if (i >= g.vertices.size()) return noWalkableArea("a triangle names a missing vertex");
    for (const Vec3& v : g.vertices)
        if (!Finite(v)) return noWalkableArea("a vertex is not a finite number");

    const float cs = std::clamp(in.cellSize, 0.05f, 1.0f);
    const float ch = std::max(in.cellHeight, 0.01f);
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = std::clamp(in.agentMaxSlope, 0.0f, 89.0f);
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(in.agentHeight / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(in.agentMaxClimb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(in.agentRadius / cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;

    const float* verts = reinterpret_cast<const float*>(g.vertices.data());
    const int nverts = static_cast<int>(g.vertices.size());
    const int* tris = reinterpret_cast<const int*>(g.indices.data());
    const int ntris = static_cast<int>(g.triangleCount());
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return noWalkableArea("the geometry has no extent");
    if (static_cast<int64_t>(cfg.width) * cfg.height > 4000 * 4000)
        return noWalkableArea("the geometry is too large for its cell size");

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return noWalkableArea("out of memory");
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        return noWalkableArea("no triangle faces up: check the winding of the floors");
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return noWalkableArea("rasterising failed");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return noWalkableArea("compacting failed");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return noWalkableArea("eroding failed");
    if (in.areas.size() > NavMeshBuildInput::kMaxAreas)
        Log::Warning("Navigation mesh '" + in.name + "': " + std::to_string(in.areas.size()) +
                     " areas to shut, only the first " +
                     std::to_string(NavMeshBuildInput::kMaxAreas) + " can be");
    const size_t areaCount = std::min(in.areas.size(), NavMeshBuildInput::kMaxAreas);
    for (size_t i = 0; i < areaCount; ++i) {
        const NavMeshArea& a = in.areas[i];
        if (!Finite(a.min) || !Finite(a.max)) continue;
        rcMarkBoxArea(&ctx, &a.min.x, &a.max.x, static_cast<unsigned char>(kFirstArea + i), *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return noWalkableArea("building regions failed");
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return noWalkableArea("building contours failed");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return noWalkableArea("building polygons failed");
    // Recast reports no error when nothing survives (reversed floors, all too cramped).
    if (pmesh->npolys == 0) return noWalkableArea("no polygon left for the agent's size");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return noWalkableArea("building the detail mesh failed");
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return noWalkableArea("the polygons do not fit a navigation mesh");

    std::shared_ptr<NavMesh> nav(new NavMesh());
    Impl& m = *nav->impl_;
    m.settings = in;
    m.settings.geometry = {};
    m.polygons = pmesh->npolys;
    m.mesh = dtAllocNavMesh();
    if (!m.mesh || dtStatusFailed(m.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!m.mesh) dtFree(data);
        return noWalkableArea("Detour could not take the mesh");
    }
    m.query = dtAllocNavMeshQuery();
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kMaxQueryNodes)))
        return noWalkableArea("Detour could not query the mesh");
    m.filter.setIncludeFlags(kWalkFlag);
    m.filter.setExcludeFlags(kShutFlag);
    // Each shuttable area's polygons, to flag when it is shut (one tile: refs by index).
    m.areaPolys.assign(areaCount, {});
    m.areaShut.assign(areaCount, false);
    if (const dtMeshTile* tile = static_cast<const dtNavMesh*>(m.mesh)->getTile(0);
        tile && tile->header) {
        const dtPolyRef base = m.mesh->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const unsigned char area = tile->polys[i].getArea();
            if (area >= kFirstArea && area < kFirstArea + areaCount)
                m.areaPolys[area - kFirstArea].push_back(base | static_cast<dtPolyRef>(i));
        }
    }
    return nav;
}

bool NavMesh::SamplePosition(const Vec3& position, float maxDistance, Vec3& nearest) const {
    if (!Finite(position) || !(maxDistance > 0)) return false;
    Vec3 found;
    if (!impl_->Nearest(position, Vec3(maxDistance), found, nullptr)) return false;
    if (glm::length(found - position) > maxDistance) return false;
    nearest = found;
    return true;
}

bool NavMesh::FindPlacement(const Vec3& position, float verticalTolerance,
                            float horizontalTolerance, Vec3& placed) const {
    if (!Finite(position)) return false;
    const float h = std::max(horizontalTolerance, 0.05f);
    const float v = std::max(verticalTolerance, 0.01f);
    bool over = false;
    Vec3 found;
    // findNearestPoly also answers for a point merely near a polygon: ask whether the point
    // is over it, and how far above or below.
    if (!impl_->Nearest(position, Vec3(h, v, h), found, &over)) return false;
    if (std::abs(found.y - position.y) > v) return false;
    if (!over &&
        glm::length(Vec2(found.x - position.x, found.z - position.z)) > horizontalTolerance)
        return false;
    placed = found;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    if (!Finite(from) || !Finite(to)) return false;
    const Impl& m = *impl_;
    Vec3 start, end;
    const dtPolyRef startRef = m.Nearest(from, Vec3(1, 2, 1), start, nullptr);
    const dtPolyRef endRef = m.Nearest(to, Vec3(2, 4, 2), end, nullptr);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus s = m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, polys,
                                         &npolys, kMaxPathPolys);
    if (dtStatusFailed(s) || npolys == 0) return false;
    bool partial = dtStatusDetail(s, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    if (polys[npolys - 1] != endRef) {
        // Unreachable: walk to the point of the last polygon nearest to the destination.
        float closest[3];
        if (dtStatusSucceed(
                m.query->closestPointOnPoly(polys[npolys - 1], &end.x, closest, nullptr)))
            end = Vec3(closest[0], closest[1], closest[2]);
    }
    float straight[kMaxPathPolys * 3];
    int ncorners = 0;
    if (dtStatusFailed(m.query->findStraightPath(&start.x, &end.x, polys, npolys, straight, nullptr,
                                                 nullptr, &ncorners, kMaxPathPolys)) ||
        ncorners == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        path.corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to) const {
    if (!Finite(from) || !Finite(to)) return false;
    const Impl& m = *impl_;
    Vec3 start;
    const dtPolyRef startRef = m.Nearest(from, Vec3(0.5f, 2, 0.5f), start, nullptr);
    if (!startRef) return false;
    float t = 0;
    float normal[3];
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus s = m.query->raycast(startRef, &start.x, &to.x, &m.filter, &t, normal, polys,
                                        &npolys, kMaxPathPolys);
    return dtStatusSucceed(s) && t == FLT_MAX;
}

bool NavMesh::Bounds(Vec3& min, Vec3& max) const {
    const dtNavMesh* mesh = impl_->mesh;
    bool any = false;
    for (int i = 0; mesh && i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        const Vec3 lo(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        const Vec3 hi(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
        min = any ? glm::min(min, lo) : lo;
        max = any ? glm::max(max, hi) : hi;
        any = true;
    }
    return any;
}

}  // namespace engine
