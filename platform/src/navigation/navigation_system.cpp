/*
 * Owns the live navigation mesh and everything that works on it: path queries, the crowd that
 * moves agents, and the holes cut by obstacles. Build and Load prepare a new mesh aside, and
 * Install swaps it in and puts the agents in a new crowd. Obstacle changes only mark tiles dirty;
 * rebuilding waits until a query, a new destination, a warp or the end of the frame's update
 * flushes them. The polygon and corner buffers are shared scratch space, so a result must be used
 * before the next call that fills them.
 */
#include "platform/src/navigation/navigation_system.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/files.h"
#include "platform/reflect.h"
#include "platform/src/navigation/nav_mesh_file.h"
#include "platform/src/navigation/nav_tile_builder.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

constexpr int kMaxPathPolys = 2048;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxAgents = 1024;
constexpr int kMaxCorners = NavMeshPath::kMaxCorners;
// Within this of its path's end an agent has arrived.
constexpr float kArrivalDistance = 0.05f;
// An obstacle moving less than this keeps its hole; one standing still this long is stationary.
constexpr float kCarveMoveThreshold = 0.1f;
constexpr float kTimeToStationary = 0.5f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

// Returns the largest distance moved by one corner, so turning or scaling counts as movement even
// when the centre stays put.
float CornerShift(const std::array<Vector3, 8>& a, const std::array<Vector3, 8>& b) {
    float shift = 0;
    for (std::size_t i = 0; i < 8; ++i) shift = std::max(shift, Vector3::Distance(a[i], b[i]));
    return shift;
}

// Height is not required: a flat box still carves, because the tile builder extends its range down
// by the agent height.
bool HasVolume(const NavMeshObstacle& obstacle) {
    const Vector3 s = obstacle.size();
    return s.x > 0 && s.z > 0;
}

}  // namespace

// The costs are indexed by area. The scratch buffers get their full size once, with three floats
// per point in `straight`.
NavigationSystem::NavigationSystem(Runtime& runtime) : runtime(runtime), costs{1.0f, 1.0f, 2.0f, 1.0f} {
    polys.resize(kMaxPathPolys);
    straight.resize(kMaxPathPolys * 3);
    straightFlags.resize(kMaxPathPolys);
    straightPolys.resize(kMaxPathPolys);
}

NavigationSystem::~NavigationSystem() {
    // The registered agents would otherwise keep slot numbers of a crowd that is being destroyed.
    for (NavMeshAgent* agent : agents) agent->crowdIndex = -1;
}

// ---- Mesh ----

std::unique_ptr<dtNavMesh, NavigationSystem::MeshDeleter> NavigationSystem::NewMesh(const NavTileGrid& newGrid) const {
    // Finds the smallest power of two that holds all tiles, then splits 22 bits of a polygon
    // reference between tile and polygon. 100 tiles need 7 bits, giving 128 tile slots and 1 << 15
    // = 32768 polygons in each.
    int tileBits = 0;
    while ((1 << tileBits) < newGrid.tileCount()) ++tileBits;
    dtNavMeshParams params{};
    std::memcpy(params.orig, newGrid.origin, sizeof(params.orig));
    params.tileWidth = newGrid.tileWorldSize();
    params.tileHeight = newGrid.tileWorldSize();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    std::unique_ptr<dtNavMesh, MeshDeleter> created(dtAllocNavMesh());
    if (!created || dtStatusFailed(created->init(&params))) throw std::runtime_error("navigation mesh could not be made");
    return created;
}

// Works on locals until Install, so an exception while building tiles leaves the current mesh in
// use. Tiles are cut by the obstacles carved at this moment, so nothing has to be marked dirty
// afterwards.
void NavigationSystem::Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
    NavGeometry newGeometry = NavGeometry::FromSources(sources);
    NavTileGrid newGrid = NavTileGrid::Make(newGeometry, settings);
    auto newMesh = NewMesh(newGrid);
    for (int z = 0; z < newGrid.height; ++z) {
        for (int x = 0; x < newGrid.width; ++x) BuildTile(*newMesh, newGeometry, newGrid, x, z);
    }
    Install(std::move(newGeometry), std::move(newGrid), std::move(newMesh));
}

void NavigationSystem::Save(const std::string& path) const {
    if (!mesh) throw std::logic_error("no navigation mesh to save");
    const std::vector<std::uint8_t> bytes = WriteNavMeshFile(grid.settings, geometry, *mesh);
    if (!Files::WriteAllBytes(path, bytes)) throw std::runtime_error("cannot write navigation mesh file " + path);
}

void NavigationSystem::Load(const std::string& path) {
    const std::optional<std::string> bytes = Files::ReadAllText(path);
    if (!bytes) throw ContentError(path + ": cannot read the navigation mesh file");
    NavMeshFile file = ReadNavMeshFile(*bytes, path);
    NavTileGrid newGrid;
    // Settings that do not make a valid grid are the file's fault here, so the exception is
    // changed to ContentError.
    try {
        newGrid = NavTileGrid::Make(file.geometry, file.settings);
    } catch (const std::invalid_argument& e) {
        throw ContentError(path + ": " + e.what());
    }
    auto newMesh = NewMesh(newGrid);
    for (NavMeshFileTile& tile : file.tiles) {
        // The range is tested before the lookup, and an occupied position means that the file
        // names the same tile twice.
        if (tile.x < 0 || tile.x >= newGrid.width || tile.z < 0 || tile.z >= newGrid.height || newMesh->getTileAt(tile.x, tile.z, 0)) {
            throw ContentError(path + ": tile " + std::to_string(tile.x) + ", " + std::to_string(tile.z) + " is outside the mesh or repeated");
        }
        const int size = static_cast<int>(tile.bytes.size());
        // The mesh will release this block with dtFree because of DT_TILE_FREE_DATA, so it must
        // come from dtAlloc.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
        std::memcpy(data, tile.bytes.data(), tile.bytes.size());
        if (dtStatusFailed(newMesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes to the mesh only when addTile succeeds.
            dtFree(data);
            throw ContentError(path + ": tile " + std::to_string(tile.x) + ", " + std::to_string(tile.z) + " does not fit the mesh");
        }
    }
    // Must come before the marking below, which needs the new grid and the dirty flags that
    // Install resets.
    Install(std::move(file.geometry), std::move(newGrid), std::move(newMesh));
    // Obstacles carved now were not in the baked tiles.
    for (const Obstacle& entry : obstacles) {
        if (entry.obstacle->carved) MarkDirty(entry.shape);
    }
}

// Replaces the whole mesh state. Whatever can be prepared beforehand is, so a failed query leaves
// the old state untouched.
void NavigationSystem::Install(NavGeometry newGeometry, NavTileGrid newGrid, std::unique_ptr<dtNavMesh, MeshDeleter> newMesh) {
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> newQuery(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, CrowdDeleter> newCrowd(dtAllocCrowd());
    if (!newQuery || dtStatusFailed(newQuery->init(newMesh.get(), kMaxQueryNodes)) || !newCrowd) {
        throw std::runtime_error("navigation queries could not be made");
    }
    geometry = std::move(newGeometry);
    grid = std::move(newGrid);
    // The old crowd and query point into the old mesh, so both are released before the mesh is
    // replaced.
    crowd.reset();
    query = std::move(newQuery);
    mesh = std::move(newMesh);
    // Needs `grid` in place already, since PlacementRadius reads its settings.
    if (!newCrowd->init(kMaxAgents, PlacementRadius(), mesh.get())) throw std::runtime_error("navigation crowd could not be made");
    crowd = std::move(newCrowd);
    *crowd->getEditableFilter(0) = Filter(NavMesh::AllAreas);
    // Tile indices depend on the grid width, so marks made for the old grid mean nothing now.
    tileDirty.assign(static_cast<std::size_t>(grid.tileCount()), 0);
    dirtyTiles.clear();
    // Slots in the old crowd are gone. Agents are added again where they stand and lose their
    // destinations.
    for (NavMeshAgent* agent : agents) PlaceInCrowd(*agent);
}

// Releases the crowd and query before the mesh they point into. Obstacles stay registered with
// their carved state, so a later Build still cuts their holes.
void NavigationSystem::Clear() {
    crowd.reset();
    query.reset();
    mesh.reset();
    geometry = {};
    grid = {};
    tileDirty.clear();
    dirtyTiles.clear();
    for (NavMeshAgent* agent : agents) {
        agent->crowdIndex = -1;
        agent->following = false;
        agent->arrived = false;
    }
}

void NavigationSystem::BuildTile(dtNavMesh& target, const NavGeometry& tileGeometry, const NavTileGrid& tileGrid, int x, int z) {
    const float tile = tileGrid.tileWorldSize();
    const float border = tileGrid.borderWorldSize();
    // Covers the tile and its border, since a box outside the tile can still affect it through
    // erosion. With origin 0, tile size 10 and border 1, tile 1 spans 9 to 21.
    const float minX = tileGrid.origin[0] + static_cast<float>(x) * tile - border;
    const float minZ = tileGrid.origin[2] + static_cast<float>(z) * tile - border;
    const float maxX = minX + tile + 2 * border;
    const float maxZ = minZ + tile + 2 * border;
    // A reused list of pointers into `obstacles`, meaningful only until BuildNavTile returns.
    tileCarves.clear();
    for (const Obstacle& entry : obstacles) {
        const CarveShape& s = entry.shape;
        // The shape's bounds have two components, so index 1 is z here and not height.
        if (entry.obstacle->carved && s.bmax[0] >= minX && s.bmin[0] <= maxX && s.bmax[1] >= minZ && s.bmin[1] <= maxZ) {
            tileCarves.push_back(&s);
        }
    }
    NavTileData data = BuildNavTile(tileGeometry, tileGrid, x, z, tileCarves);
    // No data means nothing walkable, and the slot in the mesh stays empty.
    if (!data.data) return;
    if (dtStatusFailed(target.addTile(data.data, data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        // A refused tile still belongs to this function and has to be freed before throwing.
        dtFree(data.data);
        throw std::runtime_error("navigation tile could not be added");
    }
}

// ---- Queries ----

dtQueryFilter NavigationSystem::Filter(int areaMask) const {
    dtQueryFilter filter;
    // Polygon flags are 1 << area, so bit n of the mask admits area n: a mask of 5 admits areas 0
    // and 2. Detour flags have 16 bits, hence the cut; -1 becomes 0xffff and admits them all.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    filter.setExcludeFlags(0);
    for (int area = 0; area < kNavAreaCount; ++area) filter.setAreaCost(area, costs[static_cast<std::size_t>(area)]);
    return filter;
}

float NavigationSystem::PlacementRadius() const {
    // At least two voxels, so that a very thin agent still finds the mesh: radius 0.1 with voxels
    // of 0.25 gives 0.5.
    return std::max(grid.settings.agentRadius, grid.settings.voxelSize * 2);
}

bool NavigationSystem::FindNearest(Vector3 position, const float* halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                                   float* nearest) const {
    ref = 0;
    const float p[3] = {position.x, position.y, position.z};
    // Detour reports success even when no polygon is in range, and the zero reference is the only
    // sign of it. A mesh must be installed, because `query` is used unchecked.
    return dtStatusSucceed(query->findNearestPoly(p, halfExtents, &filter, &ref, nearest)) && ref != 0;
}

bool NavigationSystem::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    // Pending holes are cut first, so that the path does not run through an obstacle already
    // marked.
    FlushCarving();
    path.points.clear();
    // The path is emptied and marked invalid up front, so every early return leaves it in that
    // state.
    path.pathStatus = NavMeshPathStatus::PathInvalid;
    if (!mesh) return false;
    const dtQueryFilter filter = Filter(areaMask);
    const float r = PlacementRadius();
    const float extents[3] = {r * 2, grid.settings.agentHeight, r * 2};
    dtPolyRef startRef, endRef;
    float start[3], end[3];
    if (!FindNearest(source, extents, filter, startRef, start) || !FindNearest(target, extents, filter, endRef, end)) return false;

    int count = 0;
    if (dtStatusFailed(query->findPath(startRef, endRef, start, end, &filter, polys.data(), &count, kMaxPathPolys)) || count == 0) {
        return false;
    }
    // When the target cannot be reached, Detour returns the way to the polygon nearest to it. The
    // last polygon then differs from `endRef`, and the end is pulled back onto that polygon so the
    // straight path stays inside the corridor.
    const bool complete = polys[static_cast<std::size_t>(count - 1)] == endRef;
    if (!complete) query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end, nullptr);
    int corners = 0;
    query->findStraightPath(start, end, polys.data(), count, straight.data(), straightFlags.data(), straightPolys.data(), &corners,
                            kMaxPathPolys);
    for (int i = 0; i < corners; ++i) path.points.push_back(ToVector(&straight[static_cast<std::size_t>(i * 3)]));
    path.pathStatus = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavigationSystem::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
    FlushCarving();
    hit = NavMeshHit{};
    hit.position = Vector3(kInfinity, kInfinity, kInfinity);
    hit.distance = kInfinity;
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!mesh || !(maxDistance > 0)) return false;
    const dtQueryFilter filter = Filter(areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    float nearest[3];
    if (!FindNearest(source, extents, filter, ref, nearest)) return false;
    const Vector3 point = ToVector(nearest);
    const float distance = Vector3::Distance(point, source);
    // The search volume is a box, whose corners reach beyond the radius. With maxDistance 1, a
    // point offset by 1 in both x and z is about 1.41 away and is rejected.
    if (distance > maxDistance) return false;
    unsigned char area = 0;
    mesh->getPolyArea(ref, &area);
    hit.position = point;
    hit.normal = Vector3::up;
    hit.distance = distance;
    hit.mask = 1 << area;
    hit.hit = true;
    return true;
}

// Returns true when the way is blocked. A missing mesh, a source away from the mesh and a failed
// query count as blocked at the source, which is why `hit` is filled that way first.
bool NavigationSystem::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask) {
    FlushCarving();
    hit = NavMeshHit{};
    hit.position = source;
    hit.hit = true;
    if (!mesh) return true;
    const dtQueryFilter filter = Filter(areaMask);
    const float r = PlacementRadius();
    const float extents[3] = {r * 2, grid.settings.agentHeight, r * 2};
    dtPolyRef startRef;
    float start[3];
    if (!FindNearest(source, extents, filter, startRef, start)) return true;
    const float end[3] = {target.x, target.y, target.z};
    float t = 0;
    float normal[3] = {0, 0, 0};
    int count = 0;
    if (dtStatusFailed(query->raycast(startRef, start, end, &filter, &t, normal, polys.data(), &count, kMaxPathPolys))) return true;
    const Vector3 from = ToVector(start);
    // Detour gives a fraction of the way for a wall and a huge number when the end was reached.
    // Going from x 0 to 8 with t 0.25 stops at x 2.
    const bool blocked = t <= 1.0f;
    Vector3 point = blocked ? Vector3::Lerp(from, target, t) : target;
    const dtPolyRef last = count > 0 ? polys[static_cast<std::size_t>(count - 1)] : startRef;
    float height = point.y;
    // The ray runs in the horizontal plane only, so the height is taken from the last polygon; the
    // estimate remains when that lookup fails. Passing `&point.x` relies on x, y and z lying next
    // to each other.
    if (dtStatusSucceed(query->getPolyHeight(last, &point.x, &height))) point.y = height;
    unsigned char area = 0;
    mesh->getPolyArea(last, &area);
    hit.position = point;
    hit.normal = ToVector(normal);
    // Measured from the start as placed on the mesh, not from `source`.
    hit.distance = Vector3::Distance(from, point);
    hit.mask = 1 << area;
    hit.hit = blocked;
    return blocked;
}

void NavigationSystem::SetAreaCost(int area, float cost) {
    // The index is not checked, so the caller must pass an area within the table.
    costs[static_cast<std::size_t>(area)] = cost;
    // The crowd keeps its own copy of the costs and must be updated, whereas path queries make a
    // fresh filter for each call.
    if (crowd) *crowd->getEditableFilter(0) = Filter(NavMesh::AllAreas);
}

// ---- Agents ----

dtCrowdAgentParams NavigationSystem::AgentParams(const NavMeshAgent& agent, float maxSpeed) const {
    dtCrowdAgentParams params{};
    params.radius = grid.settings.agentRadius;
    params.height = grid.settings.agentHeight;
    params.maxAcceleration = agent.maxAcceleration;
    params.maxSpeed = maxSpeed;
    // The floor of 0.1 keeps both ranges useful for tiny agents: radius 0.5 looks 6 units around,
    // while anything at or below 0.1 still looks 1.2.
    params.collisionQueryRange = std::max(params.radius, 0.1f) * 12.0f;
    params.pathOptimizationRange = std::max(params.radius, 0.1f) * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // A body the game moves is not pushed around by the crowd.
    if (agent.movesTransform) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.0f;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

void NavigationSystem::PlaceInCrowd(NavMeshAgent& agent) {
    agent.crowdIndex = -1;
    agent.following = false;
    agent.arrived = false;
    // Without a mesh the agent just stays registered; Install places it later.
    if (!crowd) return;
    const Vector3 p = agent.transform()->position();
    const float position[3] = {p.x, p.y, p.z};
    const dtCrowdAgentParams params = AgentParams(agent, agent.maxSpeed);
    // Being away from the mesh does not prevent this: the agent gets a slot but is not in the
    // walking state. A negative index means that no slot was free.
    agent.crowdIndex = crowd->addAgent(position, &params);
    if (agent.crowdIndex < 0) Debug::LogError("NavMeshAgent: the crowd is full (" + std::to_string(kMaxAgents) + " agents)", &agent);
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    agents.push_back(&agent);
    PlaceInCrowd(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    if (crowd && agent.crowdIndex >= 0) crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.following = false;
    agent.arrived = false;
    std::erase(agents, &agent);
}

// Null when there is no crowd or the agent has no slot in it, so callers can treat both cases
// alike.
const dtCrowdAgent* NavigationSystem::CrowdAgent(const NavMeshAgent& agent) const {
    if (!crowd || agent.crowdIndex < 0) return nullptr;
    return crowd->getAgent(agent.crowdIndex);
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    FlushCarving();
    const dtCrowdAgent* ag = CrowdAgent(agent);
    // An agent that is not on the mesh has no corridor to plan from.
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const dtQueryFilter& filter = *crowd->getFilter(0);
    dtPolyRef ref;
    float nearest[3];
    if (!FindNearest(target, crowd->getQueryHalfExtents(), filter, ref, nearest)) return false;
    if (!crowd->requestMoveTarget(agent.crowdIndex, ref, nearest)) return false;
    // Stores the point on the mesh, not the requested one; distances after arrival are measured to
    // it.
    agent.target = ToVector(nearest);
    agent.following = true;
    agent.arrived = false;
    return true;
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    FlushCarving();
    if (!crowd || agent.crowdIndex < 0) return false;
    dtCrowdAgent* ag = crowd->getEditableAgent(agent.crowdIndex);
    // The old route is dropped before the search, so even a failed warp ends the current movement.
    crowd->resetMoveTarget(agent.crowdIndex);
    agent.following = false;
    agent.arrived = false;
    dtPolyRef ref;
    float nearest[3];
    if (!FindNearest(position, crowd->getQueryHalfExtents(), *crowd->getFilter(0), ref, nearest)) {
        // The agent keeps its slot but stops walking, and its transform is left where it was.
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        return false;
    }
    // Places the agent anew within its existing slot. Old corners, boundary and velocities are
    // cleared, since they belong to the previous place and would steer the first step from the new
    // one.
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->topologyOptTime = 0;
    ag->ncorners = 0;
    dtVcopy(ag->npos, nearest);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    agent.transform()->SetPosition(ToVector(nearest));
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    if (crowd && agent.crowdIndex >= 0) crowd->resetMoveTarget(agent.crowdIndex);
    agent.following = false;
    agent.arrived = false;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || !agent.following) return 0;
    const Vector3 position = ToVector(ag->npos);
    // On arrival the crowd's target was reset, so the straight distance to the stored target is
    // used.
    if (agent.arrived) return Vector3::Distance(position, agent.target);
    dtCrowdAgent* editable = crowd->getEditableAgent(agent.crowdIndex);
    const dtQueryFilter& filter = *crowd->getFilter(0);
    // Overwrites the shared corner buffers. At most kMaxCorners corners come back, so on a longer
    // route the sum ends at the last one returned.
    const int corners = editable->corridor.findCorners(straight.data(), straightFlags.data(), straightPolys.data(), kMaxCorners,
                                                        query.get(), &filter);
    float distance = 0;
    Vector3 from = position;
    for (int i = 0; i < corners; ++i) {
        const Vector3 corner = ToVector(&straight[static_cast<std::size_t>(i * 3)]);
        distance += Vector3::Distance(from, corner);
        from = corner;
    }
    return distance;
}

// Walks along the agent's current route. Returns false only when `maxDistance` was covered;
// reaching the end of the route, or an area outside the mask, returns true.
bool NavigationSystem::SamplePathPosition(const NavMeshAgent& agent, int areaMask, float maxDistance, NavMeshHit& hit) {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    hit = NavMeshHit{};
    hit.position = ag ? ToVector(ag->npos) : agent.transform()->position();
    hit.hit = true;
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return true;
    const dtPathCorridor& corridor = ag->corridor;
    int count = 0;
    // DT_STRAIGHTPATH_ALL_CROSSINGS adds a point at each polygon edge crossed, not just at turns,
    // so a change of area on a straight stretch is noticed.
    query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), straight.data(),
                            straightFlags.data(), straightPolys.data(), &count, kMaxPathPolys, DT_STRAIGHTPATH_ALL_CROSSINGS);
    float walked = 0;
    for (int i = 0; i < count; ++i) {
        const Vector3 point = ToVector(&straight[static_cast<std::size_t>(i * 3)]);
        const dtPolyRef ref = straightPolys[static_cast<std::size_t>(i)];
        unsigned char area = 0;
        if (ref) mesh->getPolyArea(ref, &area);
        hit.mask = 1 << area;
        if (i > 0) {
            const Vector3 previous = hit.position;
            const float step = Vector3::Distance(previous, point);
            if (walked + step >= maxDistance) {
                // With 4 walked, a step of 3 and a maxDistance of 5, the point lies (5 - 4) / 3 =
                // one third along the step. Points that coincide give a step of 0, which must not
                // be divided by.
                hit.position = Vector3::Lerp(previous, point, step > 0 ? (maxDistance - walked) / step : 0);
                hit.distance = maxDistance;
                hit.hit = false;
                return false;
            }
            walked += step;
        }
        hit.position = point;
        hit.distance = walked;
        // The final point carries no polygon reference, so it is not tested against the mask.
        if (ref && !((1 << area) & areaMask)) return true;
    }
    return true;
}

// Brings the crowd's position in line with a body moved by the game. The caller must have checked
// the crowd and the slot.
void NavigationSystem::MoveAgentTo(NavMeshAgent& agent, Vector3 position) {
    dtCrowdAgent* ag = crowd->getEditableAgent(agent.crowdIndex);
    const float p[3] = {position.x, position.y, position.z};
    if (ag->state == DT_CROWDAGENT_STATE_WALKING) {
        // Moves along the mesh surface and stops at its edges, so the resulting position can
        // differ from the requested one and is read back from the corridor.
        ag->corridor.movePosition(p, query.get(), crowd->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
        return;
    }
    // An agent that was off the mesh starts walking once its body reaches it.
    dtPolyRef ref;
    float nearest[3];
    if (FindNearest(position, crowd->getQueryHalfExtents(), *crowd->getFilter(0), ref, nearest)) {
        ag->corridor.reset(ref, nearest);
        ag->boundary.reset();
        dtVcopy(ag->npos, nearest);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
    }
}

// Works in three passes whose order matters: take in positions and set speed limits, advance the
// whole crowd once, then copy results to transforms and detect arrival.
void NavigationSystem::StepAgents(float dt) {
    if (!crowd || agents.empty() || dt <= 0) return;
    for (NavMeshAgent* agent : agents) {
        if (agent->crowdIndex < 0) continue;
        if (!agent->movesTransform) MoveAgentTo(*agent, agent->transform()->position());
        const dtCrowdAgent* ag = crowd->getAgent(agent->crowdIndex);
        float maxSpeed = agent->stopped || agent->arrived ? 0.0f : agent->maxSpeed;
        // Brake so the agent halts at the stopping distance rather than overshooting it.
        if (agent->following && ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            // The corners date from the previous crowd update. Braking starts only once they
            // include the end of the path, since otherwise the remaining length is unknown.
            float left = 0;
            const float* from = ag->npos;
            for (int i = 0; i < ag->ncorners; ++i) {
                left += dtVdist2D(from, &ag->cornerVerts[i * 3]);
                from = &ag->cornerVerts[i * 3];
            }
            const float room = std::max(0.0f, left - agent->stopDistance);
            // The highest speed from which constant braking still stops within `room`, from v
            // squared = 2 * a * d: an acceleration of 8 with 1 unit left allows 4. It falls to
            // zero at the stopping distance.
            maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * agent->maxAcceleration * room));
        }
        // Sent again each step, because the limit above and the agent's own settings may have
        // changed.
        const dtCrowdAgentParams params = AgentParams(*agent, maxSpeed);
        crowd->updateAgentParameters(agent->crowdIndex, &params);
    }
    crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : agents) {
        if (agent->crowdIndex < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(agent->crowdIndex);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        Transform* transform = agent->transform();
        if (agent->movesTransform) transform->SetPosition(ToVector(ag->npos));
        // Height is ignored so that slopes do not tilt the body. The threshold is on the squared
        // speed, so below 0.01 the facing is kept instead of following a direction that is mostly
        // noise.
        const Vector3 flat(ag->vel[0], 0, ag->vel[2]);
        if (agent->turnsTransform && flat.sqrMagnitude() > 1e-4f) {
            transform->SetRotation(Quaternion::RotateTowards(transform->rotation(), Quaternion::LookRotation(flat), agent->turnSpeed * dt));
        }
        // Until the target is valid, the corridor does not lead to it yet and a short remaining
        // distance would look like arrival.
        if (agent->following && !agent->arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float left = RemainingDistance(*agent);
            if (left <= std::max(agent->stopDistance, kArrivalDistance)) {
                agent->arrived = true;
                // Saved before the target is reset. On a partial path the corridor ends short of
                // the requested point, so the stored target becomes the place actually reached.
                // `following` stays true, which makes RemainingDistance use that point.
                agent->partial = ag->partial;
                agent->target = ToVector(ag->corridor.getTarget());
                crowd->resetMoveTarget(agent->crowdIndex);
            }
        }
        if (agent->following && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) agent->following = false;
    }
}

// ---- Carving ----

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    obstacle.carved = false;
    obstacle.lastCorners = obstacle.WorldCorners();
    // Counts as having just moved, so an obstacle that carves only when stationary waits out
    // kTimeToStationary, while others may carve in the call below.
    obstacle.lastMoveTime = Time::time();
    obstacles.push_back({&obstacle, {}});
    UpdateObstacle(obstacles.back(), Time::time());
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    auto it = std::find_if(obstacles.begin(), obstacles.end(), [&](const Obstacle& e) { return e.obstacle == &obstacle; });
    if (it == obstacles.end()) return;
    // Marked before the entry is erased, since the shape is stored in it. The hole closes when the
    // tiles are next rebuilt.
    if (obstacle.carved) MarkDirty(it->shape);
    obstacle.carved = false;
    obstacles.erase(it);
}

void NavigationSystem::ObstacleChanged(NavMeshObstacle& obstacle) {
    for (Obstacle& entry : obstacles) {
        if (entry.obstacle == &obstacle) UpdateObstacle(entry, Time::time());
    }
}

// Decides whether the obstacle should have a hole now and marks the tiles affected by a change. It
// keeps two reference poses: `lastCorners` for detecting movement and `carvedCorners` for where
// the present hole was cut.
void NavigationSystem::UpdateObstacle(Obstacle& entry, float now) {
    NavMeshObstacle& o = *entry.obstacle;
    const std::array<Vector3, 8> corners = o.WorldCorners();
    // The reference moves only when the threshold is passed, so slow creeping adds up: at 0.04 per
    // scan, the third scan sees 0.12 and counts as a move.
    if (CornerShift(corners, o.lastCorners) > kCarveMoveThreshold) {
        o.lastCorners = corners;
        o.lastMoveTime = now;
    }
    const bool wanted = o.carves && HasVolume(o) && (!o.onlyStationary || now - o.lastMoveTime >= kTimeToStationary);
    // A hole that is still close enough is kept, which avoids rebuilding tiles for tiny movements.
    if (wanted && o.carved && CornerShift(corners, o.carvedCorners) <= kCarveMoveThreshold) return;
    if (!wanted && !o.carved) return;
    // The old shape has to be marked before it is overwritten, so that the tiles it leaves are
    // rebuilt as well as those it enters.
    if (o.carved) MarkDirty(entry.shape);
    o.carved = wanted;
    if (!wanted) return;
    o.carvedCorners = corners;
    entry.shape = CarveShape::FromCorners(corners);
    MarkDirty(entry.shape);
}

void NavigationSystem::ScanObstacles() {
    const float now = Time::time();
    for (Obstacle& entry : obstacles) UpdateObstacle(entry, now);
}

void NavigationSystem::MarkDirty(const CarveShape& shape) {
    // Without a mesh nothing needs rebuilding; a later Build reads the carved obstacles directly.
    if (!mesh) return;
    // The returned range includes both ends, as the loops below expect.
    const auto [x0, z0, x1, z1] = grid.TilesTouching(shape.bmin[0], shape.bmin[1], shape.bmax[0], shape.bmax[1]);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const int index = z * grid.width + x;
            // The flag keeps a tile from being queued twice when several shapes touch it.
            if (tileDirty[static_cast<std::size_t>(index)]) continue;
            tileDirty[static_cast<std::size_t>(index)] = 1;
            dirtyTiles.push_back(index);
        }
    }
}

void NavigationSystem::FlushCarving() {
    if (!mesh || dirtyTiles.empty()) return;
    for (int index : dirtyTiles) {
        // Reverses z * width + x: in a grid 10 wide, index 23 is x 3 and z 2.
        const int x = index % grid.width;
        const int z = index / grid.width;
        // The old tile has to go first, because addTile refuses an occupied position. For an empty
        // slot the reference is 0 and the call does nothing.
        mesh->removeTile(mesh->getTileRefAt(x, z, 0), nullptr, nullptr);
        BuildTile(*mesh, geometry, grid, x, z);
        tileDirty[static_cast<std::size_t>(index)] = 0;
    }
    dirtyTiles.clear();
}

// ---- Frame ----

void NavigationSystem::FrameStart() {
    // Only marks tiles, so queries made during the frame cut the holes when they first need them.
    ScanObstacles();
}

// Scans again to catch obstacles moved during the update, then rebuilds before the agents step, so
// that they move on a mesh matching the current obstacles.
void NavigationSystem::AfterUpdate() {
    ScanObstacles();
    FlushCarving();
    StepAgents(Time::deltaTime());
}

}  // namespace engine
