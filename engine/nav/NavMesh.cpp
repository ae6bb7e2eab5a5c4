/*
 * Bakes a navigation mesh from triangles with Recast and answers path and position queries on it
 * with Detour. Bake checks the geometry, sorts its triangles into square tiles, has threads run
 * BakeTile on them, and joins the results into one mesh. The queries first snap their points to a
 * polygon through Impl::Nearest and share one filter, so SetAreaShut can close floor by changing
 * polygon flags, without a new bake. Detour's query object keeps its search nodes inside itself,
 * so two threads must not search for paths on one mesh at the same time.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Limits both the polygons of a route and its corners. A route through more polygons is cut off
// and reported as partial.
constexpr int kMaxPathPolys = 256;
// How many nodes one path search may open; a search that runs out ends at the best polygon it has
// reached.
constexpr int kMaxQueryNodes = 2048;
constexpr unsigned short kWalkFlag = 1;  // the default query filter rejects flag 0
constexpr unsigned short kShutFlag = 2;  // a shut area: the filter excludes it
// Recast area ids: 0 the open floor, 1 + i the shuttable area i (RC_WALKABLE_AREA is 63).
constexpr unsigned char kFirstArea = 1;

// Holds one share of the current mesh; SetCurrent is the only place that replaces it.
std::shared_ptr<NavMesh>& CurrentMesh() {
    static std::shared_ptr<NavMesh> mesh;
    return mesh;
}
// Rises on SetCurrent alone: a remembered value that no longer matches means the mesh was
// replaced.
uint64_t currentVersionCounter = 0;
// Rises on SetCurrent and also when an area opens or shuts, on whichever mesh that is, so a path
// kept from earlier can be checked against it.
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

// NaN makes comparisons false and would slip through range checks, so points are tested here
// before they reach Recast or Detour.
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

float NavMeshPath::Length() const {
    float total = 0;
    // Fewer than two corners give 0; (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

NavMeshBuildInput NavMeshBuildInput::FromStaticColliders(const PhysicsWorld& physics,
                                                         std::string name) {
    // Only the name and the geometry are filled in; the agent's size, the cells and the areas keep
    // their defaults until the caller sets them.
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
    // The references stay valid because no tile is added or removed once Bake is done.
    std::vector<std::vector<dtPolyRef>> areaPolys;  // per shuttable area
    // Same length and order as areaPolys, and true exactly when that area's polygons carry
    // kShutFlag.
    std::vector<bool> areaShut;
    Vec3 boundsMin{0}, boundsMax{0};  // the geometry's box, up to the agent's height above it

    // The query points into the mesh and so goes first. A bake that gave up halfway leaves null
    // here, which both functions accept.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Snaps a point to the closest open polygon within the box. Shut polygons are filtered out, so
    // a point inside a shut area lands on open floor beside it or finds nothing. Returns 0 and
    // leaves `nearest` alone when there is none. Passing &p.x relies on Vec3 being three floats in
    // a row.
    dtPolyRef Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& nearest, bool* over) const {
        dtPolyRef ref = 0;
        float pt[3];
        const dtStatus s = query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, pt, over);
        // Finding nothing is no failure to Detour: it succeeds with reference 0, so both are
        // tested.
        if (dtStatusFailed(s) || ref == 0) return 0;
        nearest = Vec3(pt[0], pt[1], pt[2]);
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can only destroy Impl where the type is complete.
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

// A borrowed pointer, null before a mesh is set: it dies with the last shared_ptr, and SetCurrent
// gives up the one held here.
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

// The index is the area's place in the build input. False means there is no such area; true means
// it now has the wanted state, changed or not.
bool NavMesh::SetAreaShut(size_t index, bool shut) {
    Impl& m = *impl_;
    if (index >= m.areaShut.size()) return false;
    // Leaving early keeps the version still, so a repeated call does not make anyone recompute
    // paths.
    if (m.areaShut[index] == shut) return true;
    m.areaShut[index] = shut;
    // setPolyFlags replaces the flags instead of adding to them, so a polygon has either the walk
    // flag or the shut flag, not both.
    for (dtPolyRef ref : m.areaPolys[index])
        m.mesh->setPolyFlags(ref, shut ? kShutFlag : kWalkFlag);
    ++walkableVersionCounter;
    return true;
}

bool NavMesh::IsAreaShut(size_t index) const {
    return index < impl_->areaShut.size() && impl_->areaShut[index];
}

// 0 also for an area that exists but covers no walkable polygon; shutting that one changes no
// path.
int NavMesh::AreaPolygonCount(size_t index) const {
    return index < impl_->areaPolys.size() ? static_cast<int>(impl_->areaPolys[index].size()) : 0;
}

namespace {

// A house is baked in square tiles of this many cells (19.2 m at the default 0.15 m), each on
// its own, so the tiles can be baked side by side on the cores there are. Large tiles keep the
// seams few: a seam keeps the polygons' edges from being simplified across it. A tile sees
// kBorderCells beyond its edges besides the agent's radius, so its edges meet its neighbours'.
constexpr int kTileCells = 128;
constexpr int kBorderCells = 3;

// What every tile is baked from: the whole geometry, each triangle's area, the tiles'
// triangles and the shared settings.
struct TileJob {
    rcConfig cfg{};  // the whole mesh's grid; cfg.tileSize and cfg.borderSize set
    // These pointers borrow from Bake's input and locals, which outlive the threads; the threads
    // only read them.
    const float* verts = nullptr;
    int nverts = 0;
    const int* tris = nullptr;
    const unsigned char* triAreas = nullptr;
    const NavMeshBuildInput* in = nullptr;
    size_t areaCount = 0;
    int tilesX = 0;
    std::vector<std::vector<int>> tileTris;  // per tile, the triangles over it, in input order
};

// One baked tile: Detour's data for it (null when nothing walkable is in it), or what failed.
struct TileResult {
    // Allocated by Detour: it must either be handed to the mesh with DT_TILE_FREE_DATA or be freed
    // with dtFree.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    const char* error = nullptr;
};

// Takes one tile through Recast's steps, from triangles to voxels, regions, contours, polygons and
// Detour's data. Writes nothing but `out`, so many tiles can be baked at once. Returning with
// neither data nor error means the tile is simply empty.
void BakeTile(const TileJob& job, int tile, TileResult& out) {
    // Tiles are numbered row by row: with 3 in a row, tile 7 is column 1 of row 2. Row numbers run
    // along z, though Detour calls that direction y.
    const int tx = tile % job.tilesX, ty = tile / job.tilesX;
    rcConfig cfg = job.cfg;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The grid covers the tile and a border on every side: 128 cells with a border of 5 make 138.
    // The height range is left as copied, since tiles split the floor plan only.
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.bmin[0] = job.cfg.bmin[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[2] = job.cfg.bmin[2] + static_cast<float>(ty) * tileWorld - border;
    cfg.bmax[0] = job.cfg.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[2] = job.cfg.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;
    const std::vector<int>& mine = job.tileTris[static_cast<size_t>(tile)];
    if (mine.empty()) return;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(mine.size() * 3);
    areas.reserve(mine.size());
    // Only indices are gathered; they still point into the shared vertices, which is why all
    // vertices are passed on below.
    for (int t : mine) {
        tris.insert(tris.end(), job.tris + 3 * t, job.tris + 3 * t + 3);
        areas.push_back(job.triAreas[t]);
    }
    const int ntris = static_cast<int>(mine.size());

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        out.error = "out of memory";
        return;
    }
    if (!rcRasterizeTriangles(&ctx, job.verts, job.nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        out.error = "rasterising failed";
        return;
    }
    // The order matters: the first filter makes low steps and kerbs walkable, and the next two
    // must come after it to take away ledges and spots without headroom among them.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        out.error = "compacting failed";
        return;
    }
    // The compact form has all that is needed from here on, so the voxels are freed early; every
    // thread would otherwise hold its own to the end.
    solid.reset();
    if (chf->spanCount == 0) return;
    // Pulls the floor back from walls and drops by the agent's radius, so the agent can be treated
    // as a point on the finished mesh.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        out.error = "eroding failed";
        return;
    }
    // Marking comes after the eroding and before the regions: regions do not cross area ids, which
    // gives each box polygons of its own to flag. Only spans still walkable are marked, so a box
    // cannot bring back eroded floor. Where boxes overlap the later one wins.
    for (size_t i = 0; i < job.areaCount; ++i) {
        const NavMeshArea& a = job.in->areas[i];
        // A skipped box keeps its index, so the ids of the others do not shift.
        if (!Finite(a.min) || !Finite(a.max)) continue;
        rcMarkBoxArea(&ctx, &a.min.x, &a.max.x, static_cast<unsigned char>(kFirstArea + i), *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        out.error = "building regions failed";
        return;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        out.error = "building contours failed";
        return;
    }
    if (cset->nconts == 0) return;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        out.error = "building polygons failed";
        return;
    }
    if (pmesh->npolys == 0) return;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        out.error = "building the detail mesh failed";
        return;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's default id becomes 0, the open floor, leaving 1 and up for the shuttable areas
        // that Bake collects by id. Each polygon also needs the walk flag, or the query filter
        // would reject it.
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
    // In world units, unlike the cfg fields of the same names, which count cells.
    params.walkableHeight = job.in->agentHeight;
    params.walkableRadius = job.in->agentRadius;
    params.walkableClimb = job.in->agentMaxClimb;
    // Detour links a tile to its neighbours by these coordinates, so they must match the tile's
    // place in the grid.
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Recast takes the border off again while building contours, so these are the bounds of the
    // tile itself; those in cfg still include the border.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.error = "the polygons do not fit a navigation mesh";
        return;
    }
    out.polygons = pmesh->npolys;
}

// The bits needed to number v things: 5 gives 3, since 4 is too few and 8 is enough; 0 and 1 give
// 0.
int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

}  // namespace

// Returns null, with a warning in the log, whenever no usable mesh comes out, so callers must be
// ready for that. The calling thread bakes too, and the call returns only when everything is
// finished.
std::shared_ptr<NavMesh> NavMesh::Bake(const NavMeshBuildInput& in) {
    auto noWalkableArea = [&](const char* why) {
        Log::Warning("Navigation mesh '" + in.name + "': no walkable area (" + why +
                     "); agents on it stay where they are");
        return std::shared_ptr<NavMesh>();
    };
    const TriangleMesh& g = in.geometry;
    if (g.empty() || g.vertices.size() < 3) return noWalkableArea("no geometry");
    // Recast reads vertices by index without checking, so a bad index has to be stopped here.
    for (uint32_t i : g.indices)
        if (i >= g.vertices.size()) return noWalkableArea("a triangle names a missing vertex");
    for (const Vec3& v : g.vertices)
        if (!Finite(v)) return noWalkableArea("a vertex is not a finite number");

    // The lower limits keep the divisions below away from zero and the grid from growing without
    // bound.
    const float cs = std::clamp(in.cellSize, 0.05f, 1.0f);
    const float ch = std::max(in.cellHeight, 0.01f);
    TileJob job;
    rcConfig& cfg = job.cfg;
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = std::clamp(in.agentMaxSlope, 0.0f, 89.0f);
    // Every rounding goes against the agent, so it is not led where it does not fit. With cells of
    // 0.25 in both directions, a height of 1.75 is 7 cells, a climb of 0.4 is 1.6 and becomes 1,
    // and a radius of 0.4 becomes 2. Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(in.agentHeight / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(in.agentMaxClimb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(in.agentRadius / cs)));
    // 12 world units counted in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: at a cell size of 0.25, 64 cells are 4 square units. Islands smaller than
    // this are dropped unless they touch the tile's border, where they may go on in the next tile.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // The most vertices Detour allows in one polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    cfg.tileSize = kTileCells;
    // Eroding must see walls outside the tile as far as the agent's radius reaches, or the floor
    // would be wrong along the seams. A radius of 2 cells gives a border of 5.
    cfg.borderSize = cfg.walkableRadius + kBorderCells;

    job.verts = reinterpret_cast<const float*>(g.vertices.data());
    job.nverts = static_cast<int>(g.vertices.size());
    // The indices can be read as signed because each was checked to be below the vertex count,
    // which itself has to fit an int.
    job.tris = reinterpret_cast<const int*>(g.indices.data());
    const int ntris = static_cast<int>(g.triangleCount());
    rcCalcBounds(job.verts, job.nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return noWalkableArea("the geometry has no extent");
    // Multiplied in 64 bits, since two large int sides could overflow. The limit is 16 million
    // cells, for example 4000 by 4000.
    if (static_cast<int64_t>(cfg.width) * cfg.height > 4000 * 4000)
        return noWalkableArea("the geometry is too large for its cell size");

    rcContext ctx(false);
    // Triangles too steep or facing down keep the null area. They are still baked, as obstacles,
    // so walls block the floor.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, job.verts, job.nverts, job.tris, ntris,
                            areas.data());
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        return noWalkableArea("no triangle faces up: check the winding of the floors");
    job.triAreas = areas.data();
    job.in = &in;
    if (in.areas.size() > NavMeshBuildInput::kMaxAreas)
        Log::Warning("Navigation mesh '" + in.name + "': " + std::to_string(in.areas.size()) +
                     " areas to shut, only the first " +
                     std::to_string(NavMeshBuildInput::kMaxAreas) + " can be");
    // The areas beyond the limit are not marked, and SetAreaShut returns false for their indices.
    job.areaCount = std::min(in.areas.size(), NavMeshBuildInput::kMaxAreas);

    // Each triangle goes to every tile its box reaches, borders included.
    job.tilesX = (cfg.width + kTileCells - 1) / kTileCells;
    // Rounds up so that a last, partly filled tile counts: 300 cells give 427 / 128 = 3 tiles.
    const int tilesZ = (cfg.height + kTileCells - 1) / kTileCells;
    const int tiles = job.tilesX * tilesZ;
    job.tileTris.resize(static_cast<size_t>(tiles));
    const float tileWorld = static_cast<float>(kTileCells) * cs;
    const float border = static_cast<float>(cfg.borderSize) * cs;
    // The clamp is needed at the edges: a point on the far side of the bounds would fall one tile
    // too far, and the border reaches past the outer tiles.
    auto tileOf = [&](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld)), 0, count - 1);
    };
    for (int t = 0; t < ntris; ++t) {
        float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const float* v = job.verts + 3 * job.tris[3 * t + k];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        // With tiles 32 wide and a border of 1.25, a triangle from 30 to 31 reaches from 28.75 to
        // 32.25 and so goes to tiles 0 and 1.
        const int x0 = tileOf(lo[0] - border, cfg.bmin[0], job.tilesX);
        const int x1 = tileOf(hi[0] + border, cfg.bmin[0], job.tilesX);
        const int z0 = tileOf(lo[1] - border, cfg.bmin[2], tilesZ);
        const int z1 = tileOf(hi[1] + border, cfg.bmin[2], tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                job.tileTris[static_cast<size_t>(z * job.tilesX + x)].push_back(t);
    }

    // The tiles, on as many threads as asked; each tile depends on nothing but the input, and
    // they join the mesh in tile order, so the mesh is the same however many threads baked it.
    std::vector<TileResult> results(static_cast<size_t>(tiles));
    // hardware_concurrency may answer 0 when it cannot tell.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int threads = std::clamp(in.threads > 0 ? in.threads : static_cast<int>(cores), 1, tiles);
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic counter hands out each tile once, so a thread with quick tiles simply takes
        // more. Each tile writes its own slot of `results`, which is not resized meanwhile, so no
        // lock is needed.
        for (int t = next++; t < tiles; t = next++)
            BakeTile(job, t, results[static_cast<size_t>(t)]);
    };
    {
        // The calling thread is one of the count, so the helpers start at 1. All must be joined
        // before the results are read and before the locals they refer to go away.
        std::vector<std::thread> helpers;
        for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
        work();
        for (auto& h : helpers) h.join();
    }
    // Clearing each pointer keeps a block from being freed twice; null entries are harmless to
    // dtFree.
    auto freeAll = [&] {
        for (TileResult& r : results) dtFree(r.data), r.data = nullptr;
    };
    int polygons = 0;
    // One failed tile gives up the whole mesh instead of leaving a hole in it. The first error in
    // tile order is the one reported, whichever thread finished first.
    for (const TileResult& r : results) {
        if (r.error) {
            freeAll();
            return noWalkableArea(r.error);
        }
        polygons += r.polygons;
    }
    // Recast reports no error when nothing survives (reversed floors, all too cramped).
    if (polygons == 0) {
        freeAll();
        return noWalkableArea("no polygon left for the agent's size");
    }

    std::shared_ptr<NavMesh> nav(new NavMesh());
    Impl& m = *nav->impl_;
    m.settings = in;
    m.settings.geometry = {};
    m.polygons = polygons;
    m.boundsMin = Vec3(cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]);
    m.boundsMax =
        Vec3(cfg.bmax[0], cfg.bmax[1] + static_cast<float>(cfg.walkableHeight) * ch, cfg.bmax[2]);
    m.mesh = dtAllocNavMesh();
    // A 32-bit polygon reference holds the tile, the polygon and at least 10 bits Detour uses to
    // spot stale references, which leaves 22 to share. 5 tiles take 3 bits, so there is room for 8
    // tiles of 524288 polygons each.
    const int tileBits = std::min(CeilLog2(static_cast<unsigned>(tiles)), 14);
    dtNavMeshParams meshParams{};
    rcVcopy(meshParams.orig, cfg.bmin);
    meshParams.tileWidth = tileWorld;
    meshParams.tileHeight = tileWorld;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    if (!m.mesh || dtStatusFailed(m.mesh->init(&meshParams))) {
        freeAll();
        return noWalkableArea("Detour could not take the mesh");
    }
    for (TileResult& r : results) {
        if (!r.data) continue;
        // From here the block belongs to this loop alone: the mesh takes it over if addTile
        // succeeds, otherwise it is freed below, and freeAll no longer sees it.
        unsigned char* data = std::exchange(r.data, nullptr);
        if (dtStatusFailed(m.mesh->addTile(data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            freeAll();
            return noWalkableArea("Detour could not take the mesh");
        }
    }
    m.query = dtAllocNavMeshQuery();
    // Returning here frees the mesh and its tiles through Impl's destructor.
    if (!m.query || dtStatusFailed(m.query->init(m.mesh, kMaxQueryNodes)))
        return noWalkableArea("Detour could not query the mesh");
    m.filter.setIncludeFlags(kWalkFlag);
    m.filter.setExcludeFlags(kShutFlag);
    // Each shuttable area's polygons, to flag when it is shut.
    m.areaPolys.assign(job.areaCount, {});
    m.areaShut.assign(job.areaCount, false);
    const dtNavMesh* mesh = m.mesh;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // The tile count was rounded up to a power of two, so some slots can be empty.
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const unsigned char area = tile->polys[i].getArea();
            // Area id 1 is index 0 in areaPolys, and the open floor's 0 is passed over. A
            // polygon's reference is its tile's base with the polygon's index in the low bits.
            if (area >= kFirstArea && area < kFirstArea + job.areaCount)
                m.areaPolys[area - kFirstArea].push_back(base | static_cast<dtPolyRef>(i));
        }
    }
    return nav;
}

// The tiles' raw bytes one after another in slot order, with no sizes between them. The polygon
// flags are part of them, so shutting an area changes the result.
std::vector<unsigned char> NavMesh::Data() const {
    std::vector<unsigned char> out;
    const dtNavMesh* mesh = impl_->mesh;
    for (int t = 0; mesh && t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        out.insert(out.end(), tile->data, tile->data + tile->dataSize);
    }
    return out;
}

bool NavMesh::SamplePosition(const Vec3& position, float maxDistance, Vec3& nearest) const {
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (!Finite(position) || !(maxDistance > 0)) return false;
    Vec3 found;
    if (!impl_->Nearest(position, Vec3(maxDistance), found, nullptr)) return false;
    // The search covers a box, whose corners lie farther away than maxDistance: with 1, a point
    // off by 0.9 on two axes is inside the box but 1.27 away.
    if (glm::length(found - position) > maxDistance) return false;
    nearest = found;
    return true;
}

bool NavMesh::FindPlacement(const Vec3& position, float verticalTolerance,
                            float horizontalTolerance, Vec3& placed) const {
    if (!Finite(position)) return false;
    // The box needs some size even for a tolerance of 0. The sideways check below uses the
    // tolerance as given, so 0 accepts only a point that is over a polygon.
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

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a line tight
// through it to get the corners. True also covers a partial path, so callers must look at the
// status; on false the path is empty and Invalid.
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavPathStatus::Invalid;
    if (!Finite(from) || !Finite(to)) return false;
    const Impl& m = *impl_;
    Vec3 start, end;
    // The start must have open floor within 1 unit sideways and 2 up or down; the destination is
    // looked for twice as far.
    const dtPolyRef startRef = m.Nearest(from, Vec3(1, 2, 1), start, nullptr);
    const dtPolyRef endRef = m.Nearest(to, Vec3(2, 4, 2), end, nullptr);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    const dtStatus s = m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, polys,
                                         &npolys, kMaxPathPolys);
    if (dtStatusFailed(s) || npolys == 0) return false;
    // The second test also catches a route cut off at kMaxPathPolys.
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
    // The first corner is the snapped start on the mesh, which can differ from `from`.
    for (int i = 0; i < ncorners; ++i)
        path.corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

// True when one can walk straight from one point to the other without meeting an edge of the open
// floor; a shut area stops the ray like a wall. A start away from the mesh gives false.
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
    // Detour leaves t at FLT_MAX when the ray reaches its end; otherwise it is the fraction of the
    // way to the wall it hit.
    return dtStatusSucceed(s) && t == FLT_MAX;
}

bool NavMesh::Bounds(Vec3& min, Vec3& max) const {
    if (!impl_->mesh) return false;
    min = impl_->boundsMin;
    max = impl_->boundsMax;
    return true;
}

}  // namespace engine
