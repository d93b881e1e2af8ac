/*
 * Bakes collected triangles into a Detour mesh, answers position, path and movement queries on it,
 * and keeps the current mesh and its agents in a world system. Bake runs the Recast stages in
 * order and hands the finished tile to a NavMeshData that owns both mesh and query. The NavMesh
 * functions forward to the current system's data and report failure when there is none.
 * NavMeshSystem swaps a new mesh in through Use, which relocates the active agents, and after each
 * update steps the agents before pushing overlapping ones apart.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// Beyond this the grid is coarsened instead of eating memory.
constexpr double kMaxGridCells = 2048.0 * 2048.0;

// Detour filters hold 16 flag bits, so only the low 16 areas of a mask count. Bit n matches the
// flag 1 << n, the form in which Bake marks its polygons.
unsigned short IncludeFlags(int areaMask) { return static_cast<unsigned short>(areaMask & 0xffff); }

// Relies on x, y and z lying next to each other, so that a vec3, or an array of them, reads as
// plain floats.
const float* F(const glm::vec3& v) { return &v.x; }

// Owns the intermediate Recast buffers of one bake.
struct RecastBuffers {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Every early return in Bake cleans up here; stages that were not reached are still null,
    // which the free functions accept.
    ~RecastBuffers() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Writes value only when the key is present and valid, so the caller's default survives a missing
// or bad entry. With loOpen the lower bound itself is refused: a height of 0 is an error, a radius
// of 0 is fine.
void ReadSetting(const YAML::Node& settings, const std::string& file, const char* key, float& value, float lo, float hi,
                 bool loOpen) {
    YAML::Node n = settings[key];
    if (!n) return;
    // YAML marks count lines from zero.
    std::string where = file + ":" + std::to_string(n.Mark().line + 1) + ": ";
    float v = 0;
    try {
        // Thrown so that lists and maps end in the same handler as text that is not a number.
        if (!n.IsScalar()) throw YAML::Exception(n.Mark(), "not a scalar");
        v = n.as<float>();
    } catch (const YAML::Exception&) {
        Log::Error(where + key + " must be a number; keeping " + std::to_string(value));
        return;
    }
    // YAML can spell NaN and infinity as numbers, so a successful conversion is not enough.
    bool ok = std::isfinite(v) && (loOpen ? v > lo : v >= lo) && v <= hi;
    if (!ok) {
        Log::Error(where + key + " = " + n.Scalar() + " is out of range (" + (loOpen ? "(" : "[") + std::to_string(lo) +
                   ", " + std::to_string(hi) + "]); keeping " + std::to_string(value));
        return;
    }
    value = v;
}

} // namespace

NavMeshBuildSettings NavMeshBuildSettings::FromSceneSettings(const YAML::Node& settings, const std::string& file) {
    NavMeshBuildSettings s;
    // A scene without settings is normal and gets the defaults without a message.
    if (!settings || settings.IsNull()) return s;
    if (!settings.IsMap()) {
        Log::Error(file + ":" + std::to_string(settings.Mark().line + 1) + ": settings must be a map; navigation uses defaults");
        return s;
    }
    // Each key is judged by itself, so one bad entry does not reset the others.
    ReadSetting(settings, file, "navAgentRadius", s.agentRadius, 0.0f, 50.0f, false);
    ReadSetting(settings, file, "navAgentHeight", s.agentHeight, 0.0f, 100.0f, true);
    ReadSetting(settings, file, "navAgentClimb", s.agentClimb, 0.0f, 50.0f, false);
    ReadSetting(settings, file, "navAgentSlope", s.agentSlope, 0.0f, 89.9f, true);
    ReadSetting(settings, file, "navCellSize", s.cellSize, 0.01f, 5.0f, false);
    return s;
}

// ---- NavMeshData ----

NavMeshData::~NavMeshData() {
    // The query refers to the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Returns null on any failure. On the way it fills blob with a copy of the serialised tile, and
// note with the message about a coarser grid if there was one. Because blob is written before the
// Detour objects exist, its being filled does not prove success.
std::unique_ptr<NavMeshData> NavMeshData::Bake(const NavGeometry& g, const NavMeshBuildSettings& s,
                                               std::vector<unsigned char>& blob, std::string& note) {
    if (g.Empty()) return nullptr;
    // Recast asserts, overflows or eats gigabytes on geometry far beyond a level's size.
    if (std::string why = g.TooLarge(); !why.empty()) {
        Log::Error("navigation bake refused: " + why);
        return nullptr;
    }
    // False turns off Recast's own logging and timers; failures are reported through Log below.
    rcContext ctx(false);

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.bmin[0] = g.boundsMin.x - 1.0f; // a margin so walls at the edge still rasterise fully
    cfg.bmin[1] = g.boundsMin.y - 1.0f;
    cfg.bmin[2] = g.boundsMin.z - 1.0f;
    cfg.bmax[0] = g.boundsMax.x + 1.0f;
    cfg.bmax[1] = g.boundsMax.y + 1.0f;
    cfg.bmax[2] = g.boundsMax.z + 1.0f;
    double cells = double((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs) * double((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (cells > kMaxGridCells) {
        // The cell count falls with the square of the cell size, hence the root. A level 2002 m
        // wide and deep, margins included, has about 400 million cells at 0.1 m; that is 95.6
        // times the limit, so the size grows 9.78 times to about 0.98 m.
        cfg.cs = float(cfg.cs * std::sqrt(cells / kMaxGridCells));
        note = "navigation bake: level too large for cell size " + std::to_string(s.cellSize) + ", using " +
               std::to_string(cfg.cs);
        Log::Warning(note);
    }
    // Vertical cells finer than horizontal ones so that step heights are resolved.
    cfg.ch = std::max(0.01f, cfg.cs * 0.5f);
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so the grid never promises more room than
    // the agent has. With cs = 0.2 and ch = 0.1, a height of 1.75 becomes 18 cells, a climb of
    // 0.45 becomes 4 and a radius of 0.5 becomes 3. Recast accepts no height below 3 cells.
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    // Recast wants this length in cells, so 12 world units are divided by the cell size, which may
    // have been raised above.
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells, so the smallest region that survives grows with the cell size.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // Always sample: this Recast build crashes in the detail pass when sampling is off (0).
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Must follow the last change to cs, since width and height are derived from it.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    const int nverts = int(g.verts.size());
    const int ntris = g.TriangleCount();
    const float* verts = F(g.verts[0]);

    // Our own slope test: unwalkable sources still rasterise as solid.
    std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
    // Comparing cosines saves an acos per triangle: the flatter the surface, the larger the upward
    // part of its unit normal.
    const float walkableCos = std::cos(s.agentSlope * Deg2Rad);
    for (int i = 0; i < ntris; ++i) {
        if (!g.walkable[size_t(i)]) continue;
        const glm::vec3& a = g.verts[size_t(g.tris[size_t(i) * 3])];
        const glm::vec3& b = g.verts[size_t(g.tris[size_t(i) * 3 + 1])];
        const glm::vec3& c = g.verts[size_t(g.tris[size_t(i) * 3 + 2])];
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // At a limit of 45 degrees the cosine is 0.707, so a normal of (0, 0.8, 0.6), tilted 36.9
        // degrees, passes. Undersides have a negative y and fail. The length test keeps degenerate
        // triangles from dividing by zero.
        if (len > 1e-12f && n.y / len > walkableCos) areas[size_t(i)] = RC_WALKABLE_AREA;
    }

    RecastBuffers rb;
    rb.solid = rcAllocHeightfield();
    if (!rb.solid || !rcCreateHeightfield(&ctx, *rb.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::Warning("navigation bake: could not create the height field");
        return nullptr;
    }
    // Triangles with the null area go in too, so walls and steep faces still block the space they
    // fill.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, g.tris.data(), areas.data(), ntris, *rb.solid, cfg.walkableClimb)) {
        Log::Warning("navigation bake: rasterising failed");
        return nullptr;
    }
    // This filter can make spans walkable, while the two after it only take walkability away. Run
    // later, it could bring back ledges and low spaces they had already ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rb.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rb.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rb.solid);

    rb.chf = rcAllocCompactHeightfield();
    if (!rb.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rb.solid, *rb.chf)) {
        Log::Warning("navigation bake: compacting the height field failed");
        return nullptr;
    }
    rcFreeHeightField(rb.solid);
    // Cleared so that the destructor does not free the height field a second time.
    rb.solid = nullptr;
    // The chain fixes the order: the area shrinks by the agent's radius first, so that the agent's
    // centre can follow the mesh edge, and the distance field and regions are then built from what
    // is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rb.chf) || !rcBuildDistanceField(&ctx, *rb.chf) ||
        !rcBuildRegions(&ctx, *rb.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        Log::Warning("navigation bake: building regions failed");
        return nullptr;
    }
    rb.cset = rcAllocContourSet();
    if (!rb.cset || !rcBuildContours(&ctx, *rb.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rb.cset)) {
        Log::Warning("navigation bake: building contours failed");
        return nullptr;
    }
    rb.pmesh = rcAllocPolyMesh();
    if (!rb.pmesh || !rcBuildPolyMesh(&ctx, *rb.cset, cfg.maxVertsPerPoly, *rb.pmesh)) {
        Log::Warning("navigation bake: building polygons failed");
        return nullptr;
    }
    rb.dmesh = rcAllocPolyMeshDetail();
    if (!rb.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *rb.pmesh, *rb.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *rb.dmesh)) {
        Log::Warning("navigation bake: building the detail mesh failed");
        return nullptr;
    }
    if (rb.pmesh->npolys == 0) {
        Log::Warning("navigation bake: no walkable surface in the static geometry");
        return nullptr;
    }
    // Polygons store 16-bit vertex indices, and 0xffff is reserved to mean no vertex.
    if (rb.pmesh->nverts >= 0xffff) {
        Log::Warning("navigation bake: too many vertices for one tile; raise navCellSize");
        return nullptr;
    }
    // Replaces Recast's area id with our own and sets the flag the queries test. A polygon with
    // flags 0 matches no include mask, so it is never searched or entered.
    for (int i = 0; i < rb.pmesh->npolys; ++i) {
        if (rb.pmesh->areas[i] == RC_WALKABLE_AREA) {
            rb.pmesh->areas[i] = NavMesh::WalkableArea;
            rb.pmesh->flags[i] = static_cast<unsigned short>(1u << NavMesh::WalkableArea);
        } else {
            rb.pmesh->flags[i] = 0;
        }
    }

    dtNavMeshCreateParams params;
    // Zeroes the fields not set below, which leaves the tile without off-mesh connections.
    std::memset(&params, 0, sizeof(params));
    params.verts = rb.pmesh->verts;
    params.vertCount = rb.pmesh->nverts;
    params.polys = rb.pmesh->polys;
    params.polyAreas = rb.pmesh->areas;
    params.polyFlags = rb.pmesh->flags;
    params.polyCount = rb.pmesh->npolys;
    params.nvp = rb.pmesh->nvp;
    params.detailMeshes = rb.dmesh->meshes;
    params.detailVerts = rb.dmesh->verts;
    params.detailVertsCount = rb.dmesh->nverts;
    params.detailTris = rb.dmesh->tris;
    params.detailTriCount = rb.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::memcpy(params.bmin, rb.pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, rb.pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        Log::Warning("navigation bake: could not create Detour data");
        return nullptr;
    }
    // Copied before init, because Detour writes its links into the tile's own memory and, given
    // DT_TILE_FREE_DATA, later frees it.
    blob.assign(navData, navData + navDataSize);
    std::unique_ptr<NavMeshData> out(new NavMeshData());
    out->settings_ = s;
    out->polyCount_ = rb.pmesh->npolys;
    out->mesh_ = dtAllocNavMesh();
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData); // a failed init never takes ownership of the tile
        Log::Warning("navigation bake: could not initialise the Detour mesh");
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    // 4096 caps the nodes of one search. A search that runs out of them returns the best route so
    // far, which PathBetween reports as partial.
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, 4096))) {
        Log::Warning("navigation bake: could not initialise the mesh query");
        return nullptr;
    }
    return out;
}

// Finds the nearest polygon in a box around the point, then applies the real distance. polyOut is
// written only on success.
std::optional<NavMeshHit> NavMeshData::Sample(const glm::vec3& point, float maxDistance, int areaMask,
                                              uint64_t* polyOut) const {
    // Written as a negation so that a NaN distance is refused as well.
    if (!query_ || !IsFinite(point) || !(maxDistance >= 0)) return std::nullopt;
    float reach = std::min(maxDistance, 1.0e5f);
    // The cap keeps the box finite even for an infinite maxDistance, and the minimum gives it some
    // volume when maxDistance is 0.
    glm::vec3 ext(std::max(reach, 1e-3f));
    dtQueryFilter filter;
    filter.setIncludeFlags(IncludeFlags(areaMask));
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.0f);
    // Detour also reports success when the box is empty; ref is then 0.
    if (dtStatusFailed(query_->findNearestPoly(F(point), F(ext), &filter, &ref, &nearest.x)) || !ref) return std::nullopt;
    if (!IsFinite(nearest)) return std::nullopt;
    float d = glm::distance(point, nearest);
    // The corners of the box lie farther out than its sides: for a distance of 1 they are 1.73
    // away.
    if (!(d <= maxDistance)) return std::nullopt;
    if (polyOut) *polyOut = ref;
    return NavMeshHit{nearest, d, true};
}

// Like Sample, but accepts only polygons connected to the one under `from`. It first floods the
// mesh from there, then takes the closest reachable polygon near the point, so a nearer but
// cut-off roof or island loses to ground the agent can walk to.
std::optional<NavMeshHit> NavMeshData::SampleReachable(const glm::vec3& from, const glm::vec3& point, float maxDistance,
                                                       int areaMask) const {
    if (!query_ || !IsFinite(point) || !(maxDistance >= 0)) return std::nullopt;
    uint64_t start = 0;
    // The start may be off the mesh by twice the agent's height, and by at least 2: a height of
    // 1.8 allows 3.6.
    if (!Sample(from, std::max(2.0f, settings_.agentHeight * 2.0f), areaMask, &start)) return std::nullopt;
    dtQueryFilter filter;
    filter.setIncludeFlags(IncludeFlags(areaMask));
    // Everything walkable from the start, over the links between polygons.
    std::unordered_set<dtPolyRef> reachable{dtPolyRef(start)};
    std::vector<dtPolyRef> open{dtPolyRef(start)};
    while (!open.empty()) {
        // Taking from the back makes this depth-first; the order does not matter, since only the
        // finished set is used.
        dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) continue;
        for (unsigned int i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            dtPolyRef next = tile->links[i].ref;
            const dtMeshTile* nt = nullptr;
            const dtPoly* np = nullptr;
            if (!next || reachable.count(next) || dtStatusFailed(mesh_->getTileAndPolyByRef(next, &nt, &np))) continue;
            // The same flag test the query filter makes, so the flood does not pass through areas
            // the mask excludes.
            if (!(np->flags & IncludeFlags(areaMask))) continue;
            // Marked when queued, not when opened, so a polygon with several neighbours enters the
            // list once.
            reachable.insert(next);
            open.push_back(next);
        }
    }
    float reach = std::min(maxDistance, 1.0e5f);
    glm::vec3 ext(std::max(reach, 1e-3f));
    constexpr int kMaxCandidates = 1024;
    dtPolyRef candidates[kMaxCandidates];
    int count = 0;
    if (dtStatusFailed(query_->queryPolygons(F(point), F(ext), &filter, candidates, &count, kMaxCandidates)))
        return std::nullopt;
    std::optional<NavMeshHit> best;
    for (int i = 0; i < count; ++i) {
        if (!reachable.count(candidates[i])) continue;
        glm::vec3 p(0.0f);
        if (dtStatusFailed(query_->closestPointOnPoly(candidates[i], F(point), &p.x, nullptr)) || !IsFinite(p)) continue;
        float d = glm::distance(point, p);
        // The strict comparison keeps the first of several equally near candidates.
        if (d <= maxDistance && (!best || d < best->distance)) best = NavMeshHit{p, d, true};
    }
    return best;
}

// Snaps both ends to the mesh before searching; if either finds no polygon within reach, the
// result is a default path without corners.
NavMeshPath NavMeshData::Path(const glm::vec3& from, const glm::vec3& to, int areaMask) const {
    NavMeshPath path;
    if (!query_) return path;
    uint64_t a = 0, b = 0;
    float reach = std::max(2.0f, settings_.agentHeight * 2.0f);
    auto start = Sample(from, reach, areaMask, &a);
    auto end = Sample(to, reach, areaMask, &b);
    if (!start || !end) return path;
    return PathBetween(a, start->position, b, end->position, areaMask);
}

NavMeshPath NavMeshData::PathBetween(uint64_t startPoly, const glm::vec3& start, uint64_t endPoly, const glm::vec3& end,
                                     int areaMask) const {
    NavMeshPath path;
    if (!query_ || !startPoly || !endPoly || !IsFinite(start) || !IsFinite(end)) return path;
    // A polygon reference kept from before a rebake may not exist in this mesh.
    if (!mesh_->isValidPolyRef(dtPolyRef(startPoly)) || !mesh_->isValidPolyRef(dtPolyRef(endPoly))) return path;
    dtQueryFilter filter;
    filter.setIncludeFlags(IncludeFlags(areaMask));
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st = query_->findPath(dtPolyRef(startPoly), dtPolyRef(endPoly), F(start), F(end), &filter, polys, &npolys,
                                   kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path;
    glm::vec3 goal = end;
    // The second test also catches a corridor that stops short of the end polygon, as when the 512
    // entries are used up.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != dtPolyRef(endPoly);
    if (partial) {
        glm::vec3 clamped(0.0f);
        // The corner search needs its goal inside the corridor, so an unreachable end is replaced
        // by the nearest point on the last polygon reached.
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[npolys - 1], F(end), &clamped.x, nullptr))) goal = clamped;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    // Pulls the polygon corridor tight into corner points, stored as consecutive x, y, z triples.
    st = query_->findStraightPath(F(start), F(goal), polys, npolys, corners, flags, refs, &ncorners, kMaxCorners);
    if (dtStatusFailed(st) || ncorners == 0) return path;
    for (int i = 0; i < ncorners; ++i) {
        glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        // One bad corner discards the whole path, so callers never get a route with a hole in it.
        if (!IsFinite(c)) return NavMeshPath{};
        path.corners.push_back(c);
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return path;
}

// Moves over the surface from a known polygon, sliding along the mesh edge instead of leaving it.
// poly is both input and output: passing it back next time saves a new nearest-polygon search. out
// is written only on success.
bool NavMeshData::MoveAlong(uint64_t& poly, const glm::vec3& from, const glm::vec3& to, int areaMask,
                            glm::vec3& out) const {
    if (!query_ || !poly || !mesh_->isValidPolyRef(dtPolyRef(poly)) || !IsFinite(to)) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(IncludeFlags(areaMask));
    dtPolyRef visited[32];
    int nvisited = 0;
    glm::vec3 result(0.0f);
    if (dtStatusFailed(query_->moveAlongSurface(dtPolyRef(poly), F(from), F(to), &filter, &result.x, visited, &nvisited, 32)))
        return false;
    // The last polygon visited is the one that holds the result.
    if (nvisited > 0) poly = visited[nvisited - 1];
    float h = result.y;
    // moveAlongSurface does not fit the height to the surface, so it is read from the detail mesh;
    // if that fails, the y it returned stands.
    if (dtStatusSucceed(query_->getPolyHeight(dtPolyRef(poly), &result.x, &h)) && std::isfinite(h)) result.y = h;
    if (!IsFinite(result)) return false;
    out = result;
    return true;
}

// ---- NavMesh front door ----

std::optional<glm::vec3> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask) {
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys || !sys->Data()) return std::nullopt;
    auto hit = sys->Data()->Sample(point, maxDistance, areaMask);
    if (!hit) return std::nullopt;
    return hit->position;
}

bool NavMesh::SamplePosition(const glm::vec3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Reset first, so a failed call leaves no earlier hit behind.
    hit = NavMeshHit{};
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys || !sys->Data()) return false;
    auto h = sys->Data()->Sample(point, maxDistance, areaMask);
    if (!h) return false;
    hit = *h;
    return true;
}

std::optional<glm::vec3> NavMesh::SampleReachablePosition(const glm::vec3& from, const glm::vec3& point, float maxDistance,
                                                          int areaMask) {
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys || !sys->Data()) return std::nullopt;
    auto hit = sys->Data()->SampleReachable(from, point, maxDistance, areaMask);
    if (!hit) return std::nullopt;
    return hit->position;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path) {
    path = NavMeshPath{};
    NavMeshSystem* sys = NavMeshSystem::Current();
    if (!sys || !sys->Data()) return false;
    path = sys->Data()->Path(from, to, areaMask);
    // A partial path counts as success; callers who need the exact goal must look at status.
    return path.status != NavMeshPathStatus::PathInvalid;
}

// ---- NavMeshSystem ----

NavMeshSystem* NavMeshSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<NavMeshSystem>() : nullptr;
}

namespace {
bool backgroundBakes = false; // set by the app before its world exists
} // namespace

// Read only when a rebake starts, so switching it leaves a running bake alone.
void NavMeshSystem::SetBackgroundBakes(bool on) { backgroundBakes = on; }

NavMeshSystem::~NavMeshSystem() = default;

void NavMeshSystem::OnFrameStart() {
    // A zero wait only polls, so the frame never stalls on an abandoned bake; its future goes once
    // it is ready.
    std::erase_if(dropped_, [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    if (baking_.valid() && baking_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // get() leaves baking_ invalid, so each finished bake is used once.
        auto bake = baking_.get();
        Use(bake->Finish());
    }
}

void NavMeshSystem::OnSceneLoaded(Scene& scene) {
    // The second argument only labels error messages; a scene without a path is called by its
    // name.
    settings_ = NavMeshBuildSettings::FromSceneSettings(SceneSettings(scene), scene.path.empty() ? scene.name : scene.path);
    Rebake();
}

void NavMeshSystem::OnSceneUnloading(Scene&) { Clear(); }

void NavMeshSystem::Rebake() { Rebake(settings_); }

void NavMeshSystem::Rebake(const NavMeshBuildSettings& settings) {
    settings_ = settings;
    // Comes before the new bake so that an older result cannot arrive later and replace it.
    DropBake();
    NavMeshData::Found found;
    if (World* w = World::Current()) found = NavMeshData::Find(NavMeshSource::Collect(*w), settings_);
    if (found.bake && backgroundBakes) {
        // The result comes in through OnFrameStart. Until then the system works with whatever mesh
        // is passed to Use below, which may be none.
        baking_ = PendingNavBake::RunAway(std::move(found.bake));
    } else if (found.bake) {
        found.mesh = found.bake->RunHere();
    }
    Use(std::move(found.mesh));
}

void NavMeshSystem::Use(std::unique_ptr<NavMeshData> data) {
    data_ = std::move(data);
    // Changes with every replacement of data_, here and in Clear, so a remembered value shows
    // whether the mesh is still the same.
    ++generation_;
    // Loops over a copy, because an agent that registers or leaves during Relocate would change
    // agents_ under the loop.
    for (auto& a : std::vector<Ref<NavMeshAgent>>(agents_))
        if (a && a->isActiveAndEnabled()) a->Relocate(*this);
}

void NavMeshSystem::DropBake() {
    // The bake is not cancelled, only set aside; OnFrameStart discards it when it has finished.
    if (baking_.valid()) dropped_.push_back(std::move(baking_));
}

void NavMeshSystem::Clear() {
    DropBake();
    data_.reset();
    ++generation_;
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    // A second entry would step the same agent twice per update.
    for (auto& a : agents_)
        if (a == &agent) return;
    agents_.emplace_back(&agent);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    // Uses the pass to remove entries whose agent is gone as well.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a == &agent; });
}

void NavMeshSystem::AfterUpdate() {
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    float dt = Time::deltaTime();
    for (auto& a : std::vector<Ref<NavMeshAgent>>(agents_))
        if (a && a->isActiveAndEnabled()) a->Step(*this, dt);
    // Runs after all steps, so overlaps are measured at this frame's positions and not at a mix of
    // old and new ones.
    SeparateAgents();
}

// Works in two passes. The first sums the pushes from all overlapping pairs and then applies them;
// the second measures again and lets the more important agent of a pair clear whatever overlap is
// left.
void NavMeshSystem::SeparateAgents() {
    std::vector<NavMeshAgent*> on;
    for (auto& a : agents_)
        if (a && a->isOnNavMesh()) on.push_back(a.Get());
    if (on.size() < 2) return;
    // How far i and j overlap, and the direction from i to j; 0 when apart or on other floors.
    auto overlap = [&](size_t i, size_t j, glm::vec3& n) {
        glm::vec3 d = on[j]->surfacePosition() - on[i]->surfacePosition();
        // A height difference above the taller agent's height means the two stand on different
        // floors.
        if (std::abs(d.y) > std::max(on[i]->height, on[j]->height)) return 0.0f;
        d.y = 0;
        float reach = std::max(on[i]->radius, 0.0f) + std::max(on[j]->radius, 0.0f);
        float dist = glm::length(d);
        // The negated test also treats a NaN distance as apart.
        if (!(dist < reach)) return 0.0f;
        // Exactly on top of each other: part along a fixed axis so the result repeats.
        n = dist > 1e-5f ? d / dist : glm::vec3(1, 0, 0);
        return reach - dist;
    };
    // Collected before anyone moves, so no pair in this pass is measured against a half-updated
    // position.
    std::vector<glm::vec3> push(on.size(), glm::vec3(0));
    bool ranked = false;
    for (size_t i = 0; i < on.size(); ++i)
        for (size_t j = i + 1; j < on.size(); ++j) {
            glm::vec3 n;
            float gap = overlap(i, j, n);
            if (gap <= 0) continue;
            // The less important one gives way entirely; equals part halfway each.
            int pi = on[i]->avoidancePriority, pj = on[j]->avoidancePriority;
            // The higher number gives way. With a gap of 0.2, equal priorities move 0.1 each; with
            // 50 against 30 the first moves the full 0.2 and the second stays.
            float shareI = pi == pj ? 0.5f : pi > pj ? 1.0f : 0.0f;
            ranked = ranked || pi != pj;
            push[i] -= n * (gap * shareI);
            push[j] += n * (gap * (1.0f - shareI));
        }
    // Compares the squared length, so pushes shorter than about one millionth of a unit are
    // skipped.
    for (size_t i = 0; i < on.size(); ++i)
        if (glm::dot(push[i], push[i]) > 1e-12f) on[i]->Separate(*this, push[i]);
    // Equals have already shared their gap, so without a difference in priority the second pass
    // has nothing to do.
    if (!ranked) return;
    // One that could not give way (a wall behind it) leaves the rest to the more important one.
    for (size_t i = 0; i < on.size(); ++i)
        for (size_t j = i + 1; j < on.size(); ++j) {
            if (on[i]->avoidancePriority == on[j]->avoidancePriority) continue;
            glm::vec3 n;
            // Measured afresh, because the first pass and earlier pairs of this loop have moved
            // agents since.
            float gap = overlap(i, j, n);
            if (gap <= 0) continue;
            // n points from i to j, so i backs off against it and j moves along it, by the whole
            // remaining gap.
            if (on[i]->avoidancePriority < on[j]->avoidancePriority) on[i]->Separate(*this, -n * gap);
            else on[j]->Separate(*this, n * gap);
        }
}

} // namespace engine
