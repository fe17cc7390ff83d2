// The running world's navigation: the mesh, its queries, the crowd of agents, and carving.
#pragma once

#include "platform/engine/runtime.h"
#include "platform/navigation.h"
#include "platform/src/navigation/nav_geometry.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <memory>
#include <vector>

namespace engine {

struct NavMeshFile;

class NavigationSystem final : public EngineSystem {
public:
    explicit NavigationSystem(Runtime& runtime);
    ~NavigationSystem() override;

    void FrameStart() override;
    void AfterUpdate() override;

    void Build(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings);
    void Save(const std::string& path) const;
    void Load(const std::string& path);
    void Clear();
    bool hasMesh() const { return mesh != nullptr; }

    bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
    bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit, int areaMask);
    void SetAreaCost(int area, float cost);
    // The area must lie in 0 to kNavAreaCount - 1. The lookup is unchecked, and the cast turns -1
    // into a huge index.
    float AreaCost(int area) const { return costs[static_cast<std::size_t>(area)]; }

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void ResetPath(NavMeshAgent& agent);
    // Null when the agent has no crowd slot.
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent);
    bool SamplePathPosition(const NavMeshAgent& agent, int areaMask, float maxDistance, NavMeshHit& hit);

    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    void ObstacleChanged(NavMeshObstacle& obstacle);

private:
    // Detour objects come from Detour's own allocator, so each must go back through its matching
    // dtFree call; a plain delete would hand the memory to the wrong heap.
    struct MeshDeleter { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
    struct QueryDeleter { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };
    struct CrowdDeleter { void operator()(dtCrowd* p) const { dtFreeCrowd(p); } };
    struct Obstacle {
        NavMeshObstacle* obstacle;
        CarveShape shape;
    };

    // Takes ownership of the mesh: the caller has to move its pointer in and is left with null.
    void Install(NavGeometry geometry, NavTileGrid grid, std::unique_ptr<dtNavMesh, MeshDeleter> newMesh);
    std::unique_ptr<dtNavMesh, MeshDeleter> NewMesh(const NavTileGrid& grid) const;
    // The mesh, geometry and grid come in as arguments, so tiles can be built into a mesh that is
    // not yet the member one.
    void BuildTile(dtNavMesh& target, const NavGeometry& tileGeometry, const NavTileGrid& tileGrid, int x, int z);
    // Detour stores area costs inside the filter, so a filter obtained earlier does not follow a
    // later SetAreaCost.
    dtQueryFilter Filter(int areaMask) const;
    float PlacementRadius() const;
    // Both pointers follow Detour's layout of three floats. Extents are measured from the centre:
    // 2 on an axis searches 4 across. Detour reports success with a zero reference when the box
    // holds no polygon, so status alone does not prove a hit.
    bool FindNearest(Vector3 position, const float* halfExtents, const dtQueryFilter& filter, dtPolyRef& ref, float* nearest) const;
    dtCrowdAgentParams AgentParams(const NavMeshAgent& agent, float maxSpeed) const;
    void PlaceInCrowd(NavMeshAgent& agent);

    void ScanObstacles();
    void UpdateObstacle(Obstacle& entry, float now);
    void MarkDirty(const CarveShape& shape);
    void FlushCarving();
    void StepAgents(float dt);
    void MoveAgentTo(NavMeshAgent& agent, Vector3 position);

    Runtime& runtime;
    std::array<float, kNavAreaCount> costs;

    NavGeometry geometry;
    NavTileGrid grid;
    // Declared before the query and the crowd because members are destroyed in reverse order: both
    // keep raw pointers into the mesh, so it has to go last.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;

    // Borrowed pointers: an agent has to leave this list before it is destroyed.
    std::vector<NavMeshAgent*> agents;
    std::vector<Obstacle> obstacles;
    std::vector<char> tileDirty;
    std::vector<int> dirtyTiles;
    std::vector<const CarveShape*> tileCarves;

    // Query scratch, sized once.
    std::vector<dtPolyRef> polys;
    // Detour writes three floats for each corner of a straight path, but one flag and one polygon
    // reference, so 10 corners need 30 floats here.
    std::vector<float> straight;
    std::vector<unsigned char> straightFlags;
    std::vector<dtPolyRef> straightPolys;
};

}  // namespace engine
