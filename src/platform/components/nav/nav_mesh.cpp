/*
 * Turns level triangles into a Detour navigation mesh, stores and restores it as bytes, and
 * answers nearest-point and path queries on it. Boxes and prisms are broken down to addTriangle,
 * bake runs the Recast stages over the result, and the packed tile goes to init; fromBytes checks
 * a stored tile and then joins the same init. Each mesh holds one query object that its lookups
 * share, and findPath first moves both ends onto the mesh through nearestPointAnywhere. Bakes
 * share a process-wide memory counter and Recast's global allocator hooks, so they must run one at
 * a time.
 */
#include "platform/components/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Recast's normal: (b - a) × (c - a). Written out so the winding rule does not hang on another helper.
Vector3 triNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
    // The result is not normalised, as callers need just its direction. For a = (0,0,0), b =
    // (0,0,1), c = (1,0,0) it is (0,1,0), an upward face.
    const Vector3 e0 = b - a, e1 = c - a;
    return {e0.y * e1.z - e0.z * e1.y, e0.z * e1.x - e0.x * e1.z, e0.x * e1.y - e0.y * e1.x};
}

// Every polygon gets this flag and the query filter includes it: a polygon with no flag is never found.
constexpr unsigned short kWalkFlag = 1;
// Size of the polygon buffer in findPath. A longer route is cut to its first 512 polygons, so its
// last polygon is not the goal's and the path is reported as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

// The file header of a saved mesh.
constexpr char kMagic[8] = {'K', 'S', 'N', 'A', 'V', 'M', 'S', '1'};

// Bake memory: Recast allocates through these while a bake runs, so its peak can be reported.
struct AllocCounter {
    // Bytes held now and the highest value that reached, both counted from the start of the latest
    // bake.
    std::atomic<size_t> current{0}, peak{0};
};
AllocCounter gCounter;

// Stores the block's size in front of it so that countedFree can subtract the same amount. The gap
// is sizeof(max_align_t), not sizeof(size_t), so the pointer handed out keeps the alignment malloc
// gave.
void* countedAlloc(size_t size, rcAllocHint) {
    auto* p = static_cast<size_t*>(std::malloc(size + sizeof(max_align_t)));
    if (!p) return nullptr;
    *p = size;
    // Raises the peak without a lock: a failed exchange reloads `peak`, and the loop ends once
    // this value is stored or another thread has stored one at least as high.
    const size_t now = gCounter.current += size;
    size_t peak = gCounter.peak.load();
    while (now > peak && !gCounter.peak.compare_exchange_weak(peak, now)) {
    }
    return reinterpret_cast<char*>(p) + sizeof(max_align_t);
}

// Takes only pointers from countedAlloc, since it steps back to the stored size. Null has no such
// header and must return first.
void countedFree(void* ptr) {
    if (!ptr) return;
    auto* p = reinterpret_cast<size_t*>(static_cast<char*>(ptr) - sizeof(max_align_t));
    gCounter.current -= *p;
    std::free(p);
}

// Frees Recast's intermediate results at every exit of a bake.
struct BakeParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // The results must be freed before the allocators are reset: they came from countedAlloc, and
    // the default free would get a pointer into the middle of a malloc block. Stages that were not
    // reached are still null, which the Recast free functions accept.
    ~BakeParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
        rcAllocSetCustom(nullptr, nullptr);
    }
};

// Area costs stay at Detour's default of 1, so the cost of a route is its length.
dtQueryFilter walkFilter() {
    dtQueryFilter f;
    f.setIncludeFlags(kWalkFlag);
    f.setExcludeFlags(0);
    return f;
}

}  // namespace

// ---- geometry ----

void NavGeometry::addTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Vertices are not shared between triangles. With 6 vertices stored, the new triangle gets the
    // indices 6, 7 and 8.
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::addTriangleFacing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward) {
    // Swapping b and c reverses the normal. A dot product of 0, from a triangle without area or
    // one edge-on to `outward`, keeps the given order.
    if (Vector3::dot(triNormal(a, b, c), outward) >= 0)
        addTriangle(a, b, c);
    else
        addTriangle(a, c, b);
}

void NavGeometry::addBox(const Vector3& center, const Quaternion& rotation, const Vector3& half) {
    // The half edges of the box, turned into world space. Each serves as a face normal and as a
    // side of the other faces.
    const Vector3 ax[3] = {rotation * Vector3{half.x, 0, 0}, rotation * Vector3{0, half.y, 0},
                           rotation * Vector3{0, 0, half.z}};
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // With half = (1,2,3), no rotation, axis 0 and sign 1, n is (1,0,0), u is (0,2,0) and
            // v is (0,0,3). The face then runs from p0 = centre + (1,-2,-3) to p2 = centre +
            // (1,2,3). For sign -1 the same corner order faces inward, and addTriangleFacing turns
            // it.
            const Vector3 n = ax[axis] * static_cast<float>(sign);
            const Vector3& u = ax[(axis + 1) % 3];
            const Vector3& v = ax[(axis + 2) % 3];
            const Vector3 f = center + n;
            const Vector3 p0 = f - u - v, p1 = f + u - v, p2 = f + u + v, p3 = f - u + v;
            addTriangleFacing(p0, p1, p2, n);
            addTriangleFacing(p0, p2, p3, n);
        }
}

// `axis` is an index, 0 to 2, into the prism's own x, y and z axes, which `rotation` then turns
// into world space. Each side adds four triangles: two for the wall and one for each end cap.
void NavGeometry::addPrism(const Vector3& center, const Quaternion& rotation, int axis, float radius, float halfLength,
                           int sides) {
    Vector3 along, u, v;
    const Vector3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    along = rotation * unit[axis] * halfLength;
    u = rotation * unit[(axis + 1) % 3] * radius;
    v = rotation * unit[(axis + 2) % 3] * radius;
    // Two corners would lie opposite each other, enclosing nothing and making the outward
    // direction a + b zero, so three is the least.
    sides = std::max(sides, 3);
    std::vector<Vector3> ring;
    // Ring corners lie on the radius, so the flat walls run slightly inside the round shape: with
    // 8 sides their middles are at about 0.92 of the radius.
    for (int i = 0; i < sides; ++i) {
        const float t = 2 * mathf::kPi * static_cast<float>(i) / static_cast<float>(sides);
        ring.push_back(u * std::cos(t) + v * std::sin(t));
    }
    const Vector3 top = center + along, bottom = center - along;
    for (int i = 0; i < sides; ++i) {
        const Vector3& a = ring[static_cast<size_t>(i)];
        // The modulo joins the last corner back to the first and closes the wall.
        const Vector3& b = ring[static_cast<size_t>((i + 1) % sides)];
        // The sum of two neighbouring corners points through the middle of the wall between them,
        // which is its outward direction.
        const Vector3 side = a + b;
        addTriangleFacing(bottom + a, bottom + b, top + b, side);
        addTriangleFacing(bottom + a, top + b, top + a, side);
        addTriangleFacing(top, top + a, top + b, along);
        addTriangleFacing(bottom, bottom + b, bottom + a, along * -1.0f);
    }
}

// ---- mesh ----

float NavMesh::Path::length() const {
    float total = 0;
    // Starts at the second corner, so a path with no corners or a single one has length 0.
    for (size_t i = 1; i < corners.size(); ++i) total += Vector3::distance(corners[i - 1], corners[i]);
    return total;
}

// The query refers to the mesh, so it goes first. Either pointer may be null after a failed init,
// which Detour's free functions accept.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(static_cast<dtNavMeshQuery*>(query_));
    dtFreeNavMesh(static_cast<dtNavMesh*>(mesh_));
}

Status NavMesh::init(uint8_t* data, int size) {
    // The copy must be made before the mesh takes the data: Detour writes its links into the tile
    // when adding it, and toBytes has to return the tile as it was built.
    bytes_.assign(data, data + size);
    dtNavMesh* mesh = dtAllocNavMesh();
    // Stored before any check, so that the destructor frees it if a later step fails; query_ is
    // handled the same way.
    mesh_ = mesh;
    // The mesh owns `data` from here (DT_TILE_FREE_DATA), also when init fails.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (!mesh) dtFree(data);
        return fail("the navigation mesh data is not valid");
    }
    // 4096 is the size of the search's node pool. A search that runs out of nodes returns the best
    // route found so far.
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query_ = query;
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        return fail("could not make the navigation query");
    }
    // The cast selects the const getTile, as Detour keeps the other overload private. The whole
    // mesh is one tile, so index 0 is the one to read.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    if (!tile || !tile->header) {
        return fail("the navigation mesh has no tile");
    }
    bmin_ = {tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]};
    bmax_ = {tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]};
    return {};
}

// Checks the input, converts the settings to cells, runs the Recast stages in order and packs the
// result for init. Each stage reads what the one before it made, so their order is fixed. `stats`
// is written only on success.
Result<std::unique_ptr<NavMesh>> NavMesh::bake(const NavGeometry& geometry, const NavBakeSettings& s,
                                               NavBakeStats* stats) {
    if (geometry.triangles.empty() || geometry.vertices.empty()) {
        return fail("no static geometry to bake");
    }
    const int nv = static_cast<int>(geometry.vertices.size());
    const int nt = geometry.triangleCount();
    // Recast uses these indices without checking them, so a bad one would read outside the vertex
    // array.
    for (int idx : geometry.triangles)
        if (idx < 0 || idx >= nv) {
            return fail("a triangle names vertex " + std::to_string(idx) + " of " + std::to_string(nv));
        }
    // Written as "not above 0" so that NaN in these three values is refused too.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
        return fail("cell sizes and the agent height must be above 0");
    }
    std::vector<float> verts(static_cast<size_t>(nv) * 3);
    for (int i = 0; i < nv; ++i) {
        const Vector3& v = geometry.vertices[static_cast<size_t>(i)];
        verts[static_cast<size_t>(i) * 3] = v.x;
        verts[static_cast<size_t>(i) * 3 + 1] = v.y;
        verts[static_cast<size_t>(i) * 3 + 2] = v.z;
    }

    // Zeroed before the hooks go in, so the peak covers this bake alone.
    gCounter.current = 0;
    gCounter.peak = 0;
    rcAllocSetCustom(&countedAlloc, &countedFree);
    // Declared right after the hooks are set: from here on each return runs its destructor, which
    // puts the default allocators back.
    BakeParts parts;
    rcContext ctx(false);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding is towards caution: height and radius go up, climb goes down. With the defaults,
    // 2.0 / 0.2 gives 10 cells of height, 0.4 / 0.2 gives 2 of climb, and 0.5 / 0.3 = 1.67 becomes
    // 2 cells, so the real margin is 0.6 m.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    // In cells: how far a simplified outline may stray from the traced one.
    cfg.maxSimplificationError = 1.3f;
    // Recast wants an area in cells, not an edge. 3 m at 0.3 m a cell is 10 cells a side, so
    // islands under 100 cells are dropped and regions under 300 are merged into a neighbour where
    // possible.
    const float regionCells = s.minRegionSize / cfg.cs;
    cfg.minRegionArea = static_cast<int>(regionCells * regionCells);
    cfg.mergeRegionArea = cfg.minRegionArea * 3;
    // Detour stores at most DT_VERTS_PER_POLYGON (6) vertices a polygon and refuses data with
    // more.
    cfg.maxVertsPerPoly = 6;
    // Converts cells to metres: 6 cells of 0.3 m sample every 1.8 m. Below 0.9 the sampling is
    // turned off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * 1;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Room above the highest top for the agents standing on it.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long because two large int sizes could overflow. The limit is 67,108,864
    // cells, so 8192 x 8192, about 2.4 km square at 0.3 m, just passes.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 64LL * 1024 * 1024) {
        return fail("the level is too large for the cell size (" + std::to_string(cfg.width) + " x " +
                            std::to_string(cfg.height) + " cells)");
    }

    parts.solid = rcAllocHeightfield();
    if (!parts.solid ||
        !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("out of memory for the height field");
    }
    // 0 is Recast's unwalkable area. The marking step changes it only for triangles that face up
    // and are shallow enough; the others are still rasterised and act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, geometry.triangles.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, geometry.triangles.data(), areas.data(), nt, *parts.solid,
                              cfg.walkableClimb)) {
        return fail("could not rasterise the geometry");
    }
    // This filter adds walkable spans, such as kerbs and steps within the climb height, and the
    // next two remove ledges and places without headroom. It must run first, or it could bring
    // back what they removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);

    parts.chf = rcAllocCompactHeightfield();
    if (!parts.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.chf)) {
        return fail("could not build the compact height field");
    }
    // Freed early to keep the peak down, as the compact field replaces it. The pointer is cleared
    // so that BakeParts does not free it again.
    rcFreeHeightField(parts.solid);
    parts.solid = nullptr;
    // Pulls the walkable area back by the agent's radius, so that later searches can treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.chf)) {
        return fail("could not erode the walkable area");
    }
    // Watershed regions give the tidiest polygons for wide open roads and squares.
    if (!rcBuildDistanceField(&ctx, *parts.chf) ||
        !rcBuildRegions(&ctx, *parts.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("could not build the walkable regions");
    }
    parts.cset = rcAllocContourSet();
    if (!parts.cset || !rcBuildContours(&ctx, *parts.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.cset)) {
        return fail("could not trace the region contours");
    }
    parts.pmesh = rcAllocPolyMesh();
    if (!parts.pmesh || !rcBuildPolyMesh(&ctx, *parts.cset, cfg.maxVertsPerPoly, *parts.pmesh)) {
        return fail("could not build the polygons");
    }
    parts.dmesh = rcAllocPolyMeshDetail();
    if (!parts.dmesh || !rcBuildPolyMeshDetail(&ctx, *parts.pmesh, *parts.chf, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *parts.dmesh)) {
        return fail("could not build the height detail");
    }
    // The stages above can succeed without making a single polygon, so an empty result gets its
    // own reason here.
    if (parts.pmesh->npolys <= 0) {
        return fail("no walkable ground in the static geometry");
    }
    for (int i = 0; i < parts.pmesh->npolys; ++i) parts.pmesh->flags[i] = kWalkFlag;

    // Borrows the arrays of `parts`; dtCreateNavMeshData copies them into one block. Vertices are
    // in cells, placed by bmin, cs and ch, while the agent's sizes are in metres here, unlike in
    // cfg.
    dtNavMeshCreateParams p{};
    p.verts = parts.pmesh->verts;
    p.vertCount = parts.pmesh->nverts;
    p.polys = parts.pmesh->polys;
    p.polyAreas = parts.pmesh->areas;
    p.polyFlags = parts.pmesh->flags;
    p.polyCount = parts.pmesh->npolys;
    p.nvp = parts.pmesh->nvp;
    p.detailMeshes = parts.dmesh->meshes;
    p.detailVerts = parts.dmesh->verts;
    p.detailVertsCount = parts.dmesh->nverts;
    p.detailTris = parts.dmesh->tris;
    p.detailTriCount = parts.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, parts.pmesh->bmin);
    rcVcopy(p.bmax, parts.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The bounding tree lets box lookups skip most of the tile's polygons.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Polygons hold 16-bit vertex indices, hence the limit. `data` comes from Detour's allocator
    // and passes to the mesh in init.
    if (p.vertCount >= 0xffff || !dtCreateNavMeshData(&p, &data, &size)) {
        return fail("could not make the navigation mesh data (too many vertices?)");
    }
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->settings_ = s;
    if (auto made = out->init(data, size); !made) return fail(made.error());
    if (stats) {
        stats->polygons = out->polygonCount();
        stats->gridWidth = cfg.width;
        stats->gridHeight = cfg.height;
        stats->peakBytes = gCounter.peak;
        stats->meshBytes = static_cast<size_t>(size);
    }
    return out;
}

// Layout: 8 bytes of magic, six floats (24 bytes), then the tile from byte 32, in the machine's
// byte order. fromBytes reads the floats in this same order, so both must change together. The
// other settings are not saved and have their defaults after loading.
std::vector<uint8_t> NavMesh::toBytes() const {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    const float fields[] = {settings_.cellSize, settings_.cellHeight, settings_.agentRadius, settings_.agentHeight,
                            settings_.maxClimb, settings_.maxSlope};
    const auto* f = reinterpret_cast<const uint8_t*>(fields);
    out.insert(out.end(), f, f + sizeof fields);
    out.insert(out.end(), bytes_.begin(), bytes_.end());
    return out;
}

Result<std::unique_ptr<NavMesh>> NavMesh::fromBytes(const std::vector<uint8_t>& bytes) {
    constexpr size_t kFields = 6 * sizeof(float);
    // The size test comes first, so that neither the comparison nor the copies below read past the
    // end.
    if (bytes.size() < sizeof kMagic + kFields + sizeof(dtMeshHeader) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return fail("not a navigation mesh file");
    }
    float fields[6];
    std::memcpy(fields, bytes.data() + sizeof kMagic, kFields);
    const size_t offset = sizeof kMagic + kFields;
    const size_t size = bytes.size() - offset;
    dtMeshHeader header;
    std::memcpy(&header, bytes.data() + offset, sizeof header);
    // Detour reads the tile through offsets it trusts: check the header and the size it implies first.
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || header.polyCount < 0 ||
        header.vertCount < 0 || header.maxLinkCount < 0 || header.detailMeshCount < 0 ||
        header.detailVertCount < 0 || header.detailTriCount < 0 || header.bvNodeCount < 0 ||
        header.offMeshConCount < 0) {
        return fail("the navigation mesh file has a bad header");
    }
    // Rounds up to a multiple of 4, as Detour does for each section of a tile: 30 becomes 32, and
    // 32 stays.
    auto align4 = [](size_t x) { return (x + 3) & ~size_t(3); };
    // Adds up the sections in the order Detour lays them out. The counts were found not negative
    // above; a negative one would turn into a huge size_t here.
    const size_t need = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * size_t(header.vertCount)) +
                        align4(sizeof(dtPoly) * size_t(header.polyCount)) +
                        align4(sizeof(dtLink) * size_t(header.maxLinkCount)) +
                        align4(sizeof(dtPolyDetail) * size_t(header.detailMeshCount)) +
                        align4(sizeof(float) * 3 * size_t(header.detailVertCount)) +
                        align4(sizeof(unsigned char) * 4 * size_t(header.detailTriCount)) +
                        align4(sizeof(dtBVNode) * size_t(header.bvNodeCount)) +
                        align4(sizeof(dtOffMeshConnection) * size_t(header.offMeshConCount));
    if (need != size) {
        return fail("the navigation mesh file is cut short or has extra bytes");
    }
    // Polygons index vertices and links; a bad index would read outside the tile.
    const uint8_t* polys = bytes.data() + offset + align4(sizeof(dtMeshHeader)) +
                           align4(sizeof(float) * 3 * size_t(header.vertCount));
    for (int i = 0; i < header.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, polys + sizeof(dtPoly) * size_t(i), sizeof poly);
        if (poly.vertCount > DT_VERTS_PER_POLYGON) {
            return fail("the navigation mesh file has a bad polygon");
        }
        for (int k = 0; k < poly.vertCount; ++k) {
            // An edge holds 0 for no neighbour, or the neighbour's index plus one, so a value
            // equal to polyCount is valid: with 10 polygons, 10 means polygon 9 and 11 is refused.
            // Edges with DT_EXT_LINK lead out of the tile and hold no such index.
            const unsigned short nei = poly.neis[k];
            if (poly.verts[k] >= header.vertCount || (!(nei & DT_EXT_LINK) && nei > header.polyCount)) {
                return fail("the navigation mesh file has a bad polygon");
            }
        }
    }
    const uint8_t* details = polys + align4(sizeof(dtPoly) * size_t(header.polyCount)) +
                             align4(sizeof(dtLink) * size_t(header.maxLinkCount));
    for (int i = 0; i < header.detailMeshCount; ++i) {
        dtPolyDetail d;
        std::memcpy(&d, details + sizeof(dtPolyDetail) * size_t(i), sizeof d);
        // Summed as size_t, so that a large base plus a count cannot wrap round and pass the test.
        if (size_t(d.vertBase) + d.vertCount > size_t(header.detailVertCount) ||
            size_t(d.triBase) + d.triCount > size_t(header.detailTriCount)) {
            return fail("the navigation mesh file has bad height detail");
        }
    }
    // Polygons below offMeshBase are ground, and each needs its own detail entry.
    if (header.offMeshBase > header.polyCount || header.detailMeshCount < header.offMeshBase) {
        return fail("the navigation mesh file has a bad header");
    }
    // Must come from dtAlloc, because the mesh later releases it with Detour's own free.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
    if (!data) {
        return fail("out of memory");
    }
    std::memcpy(data, bytes.data() + offset, size);
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->settings_.cellSize = fields[0];
    out->settings_.cellHeight = fields[1];
    out->settings_.agentRadius = fields[2];
    out->settings_.agentHeight = fields[3];
    out->settings_.maxClimb = fields[4];
    out->settings_.maxSlope = fields[5];
    if (auto made = out->init(data, static_cast<int>(size)); !made) return fail(made.error());
    return out;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* mesh = static_cast<const dtNavMesh*>(mesh_);
    if (!mesh) return 0;
    const dtMeshTile* tile = mesh->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// On failure `out` and `poly` keep their old values.
bool NavMesh::nearestPoint(const Vector3& p, const Vector3& halfExtents, Vector3& out, uint64_t* poly) const {
    auto* q = static_cast<dtNavMeshQuery*>(query_);
    if (!q) return false;
    const dtQueryFilter filter = walkFilter();
    const float pos[3] = {p.x, p.y, p.z}, ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float nearest[3];
    dtPolyRef ref = 0;
    // An empty search box is no failure for Detour: it reports success with a reference of 0, so
    // both must be tested.
    if (dtStatusFailed(q->findNearestPoly(pos, ext, &filter, &ref, nearest)) || !ref) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    if (poly) *poly = ref;
    return true;
}

bool NavMesh::nearestPointAnywhere(const Vector3& p, Vector3& out, uint64_t* poly) const {
    const float span = std::max({bmax_.x - bmin_.x, bmax_.z - bmin_.z, bmax_.y - bmin_.y, 1.0f});
    // Nearby first (the common case is cheap), then wider, then far enough to reach any polygon.
    for (float reach : {2.0f, 16.0f, 128.0f}) {
        // At least 4 m up and down, even in the 2 m search, so a point well above its ground still
        // finds it.
        const float vertical = std::max(reach, 4.0f);
        if (nearestPoint(p, {reach, vertical, reach}, out, poly)) return true;
    }
    // Distance to the farther side of the mesh plus 1, so that a box centred on `p` holds the
    // whole mesh. With x from 0 to 100 and p.x = 300, dx is 301 and the box runs from -1 to 601.
    const float dx = std::max(std::abs(p.x - bmin_.x), std::abs(p.x - bmax_.x)) + 1;
    const float dy = std::max(std::abs(p.y - bmin_.y), std::abs(p.y - bmax_.y)) + 1;
    const float dz = std::max(std::abs(p.z - bmin_.z), std::abs(p.z - bmax_.z)) + 1;
    return nearestPoint(p, {std::max(dx, span), std::max(dy, span), std::max(dz, span)}, out, poly);
}

// Finds the chain of polygons first and then pulls a straight line through it to get the corners.
// Though const, it works in the shared query's node pool, so calls on one mesh must not overlap.
NavMesh::Path NavMesh::findPath(const Vector3& from, const Vector3& to) const {
    Path out;
    auto* q = static_cast<dtNavMeshQuery*>(query_);
    if (!q) return out;
    Vector3 a, b;
    uint64_t ra = 0, rb = 0;
    if (!nearestPointAnywhere(from, a, &ra) || !nearestPointAnywhere(to, b, &rb)) return out;
    const dtQueryFilter filter = walkFilter();
    const float sa[3] = {a.x, a.y, a.z}, sb[3] = {b.x, b.y, b.z};
    dtPolyRef polys[kMaxPathPolys];
    int n = 0;
    const dtStatus st = q->findPath(ra, rb, sa, sb, &filter, polys, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n <= 0) return out;
    float end[3] = {sb[0], sb[1], sb[2]};
    // Detour returns success with the route to the polygon closest to the goal when it cannot get
    // there. The end then moves to the point of that last polygon nearest the goal, as the corner
    // search needs an end on the chain.
    if (polys[n - 1] != rb) {
        out.partial = true;
        q->closestPointOnPoly(polys[n - 1], sb, end, nullptr);
    }
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ns = 0;
    q->findStraightPath(sa, end, polys, n, straight, flags, refs, &ns, kMaxCorners);
    for (int i = 0; i < ns; ++i) out.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    out.found = ns > 0;
    return out;
}

}  // namespace engine
