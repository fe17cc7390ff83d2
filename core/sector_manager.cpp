/*
 * Samples the viewer's position on a slow tick, derives speed and sector from it, and rebuilds the
 * active set when the sector has changed. Awake builds the first set without reporting it, so
 * listeners hear only later changes and must query the starting state. Indices run along x first,
 * then z, and -1 stands for off the grid throughout. The active list and its flags describe the
 * same set and are replaced together.
 */
#include "core/sector_manager.h"

#include "platform/render.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace Game::GlobalComponent {

SectorManager& SectorManager::Instance() { return instance.Required(); }

void SectorManager::Awake() {
    // A later copy leaves before its tick is created, so its FixedUpdate does nothing.
    if (!instance.Register(this)) return;
    sectorUpdateProc = std::make_unique<SlowUpdateProc>([this] { SectorStatusUpdate(); }, 1.0f);
    // The most a change reports: two 3 x 3 blocks.
    for (auto* list : {&newSet, &newlyActive, &newlyInactive, &activeSectors}) list->reserve(18);

    Transform* viewer = Viewer();
    // The first update then measures the speed from here, not from the origin.
    dynamicWorldCenterOld = viewer ? viewer->position() : Vector3::zero;
    viewerSectorIndex = viewer ? GetSector(dynamicWorldCenterOld) : -1;
    // Without a viewer the index is -1 and this set stays empty, but SetActiveSectors still sizes
    // the flags that later updates index.
    newSet.clear();
    AppendAroundSectors(viewerSectorIndex, newSet);
    SetActiveSectors(newSet);

    if (IsDebug) {
        AddOnActivateListener([this](std::span<const int> s) { lastActivated.assign(s.begin(), s.end()); });
        AddOnDeactivateListener([this](std::span<const int> s) { lastDeactivated.assign(s.begin(), s.end()); });
    }
}

void SectorManager::FixedUpdate() {
    if (sectorUpdateProc) sectorUpdateProc->ProceedOnFixedUpdate();
}

void SectorManager::OnDestroy() { instance.Clear(this); }

Transform* SectorManager::Viewer() {
    // Looked up again whenever the handle is empty, so a main camera that appears late or replaces
    // a destroyed one is picked up.
    if (!dynamicWorldCenter) {
        if (Camera* camera = Camera::main()) dynamicWorldCenter = camera->transform();
    }
    return dynamicWorldCenter.Get();
}

Vector3 SectorManager::DynamicWorldCenter() const {
    return dynamicWorldCenter ? dynamicWorldCenter->position() : dynamicWorldCenterOld;
}

Vector3 SectorManager::StartPoint() const {
    // Ten sectors of 100 give a half width of 500, so a manager at the origin spans -500 to 500 on
    // x and z. Height is left at the manager's own.
    const float half = SectorSize * static_cast<float>(SectorLineCount) / 2;
    return transform()->position() - Vector3(half, 0, half);
}

Vector3 SectorManager::EndPoint() const {
    const float half = SectorSize * static_cast<float>(SectorLineCount) / 2;
    return transform()->position() + Vector3(half, 0, half);
}

int SectorManager::GetSector(const Vector3& position) const {
    const Vector3 start = StartPoint();
    const Vector3 end = EndPoint();
    if (position.x < start.x || position.z < start.z || position.x > end.x || position.z > end.z) {
        Debug::LogError("Out of sector net");
        return -1;
    }
    // Both differences are nonnegative after the check above, so the cast rounds down. With the
    // default grid at the origin, x 250 and z -120 give column 7 and row 3, sector 37.
    const int x = static_cast<int>((position.x - start.x) / SectorSize);
    const int z = static_cast<int>((position.z - start.z) / SectorSize);
    // A position exactly on the far edge.
    return SectorByCoords(x, z);
}

bool SectorManager::IsInActiveSector(const Vector3& position) const {
    const int sector = GetSector(position);
    if (sector == viewerSectorIndex) return true;
    // The size test covers calls made before Awake has filled the flags.
    return sector >= 0 && static_cast<std::size_t>(sector) < activeFlags.size() && activeFlags[static_cast<std::size_t>(sector)];
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
    std::vector<int> sectors;
    GetAllActiveSectorsNonAlloc(sectors);
    return sectors;
}

void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int>& sectors) const {
    // Appends without clearing, so a caller reusing a list must empty it first. A viewer's sector
    // on the grid is normally in the active list already and then appears twice.
    sectors.insert(sectors.end(), activeSectors.begin(), activeSectors.end());
    sectors.push_back(viewerSectorIndex);
}

void SectorManager::AddOnActivateListener(SectorStatusChange listener, Ref<Object> owner) {
    // The wrapper's plain pointer to this manager stays valid because the event is a member and
    // ends with it.
    activateSectors.Subscribe([this, listener = std::move(listener)](std::span<const int> s) {
        Contain(this, [&] { listener(s); });
    }, owner);
}

void SectorManager::AddOnDeactivateListener(SectorStatusChange listener, Ref<Object> owner) {
    deactivateSectors.Subscribe([this, listener = std::move(listener)](std::span<const int> s) {
        Contain(this, [&] { listener(s); });
    }, owner);
}

std::vector<int> SectorManager::GetAroundSectors(int centerSector) const {
    std::vector<int> sectors;
    AppendAroundSectors(centerSector, sectors);
    return sectors;
}

void SectorManager::AppendAroundSectors(int centerSector, std::vector<int>& out) const {
    if (centerSector < 0 || centerSector > SectorLineCount * SectorLineCount - 1) return;
    int x = 0, z = 0;
    GetSectorCoords(centerSector, x, z);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0) continue;
            // Checking coordinates rather than the index keeps a block from wrapping to the
            // opposite edge. In a grid of 10, sector 0 yields 10, 1, 11 and then 0 itself.
            const int sector = SectorByCoords(x + dx, z + dz);
            if (sector >= 0) out.push_back(sector);
        }
    }
    out.push_back(centerSector);
}

int SectorManager::SectorByCoords(int x, int z) const {
    // Without this test, x 10 and z 0 in a grid of 10 would give index 10, which belongs to x 0
    // and z 1.
    if (x < 0 || x >= SectorLineCount || z < 0 || z >= SectorLineCount) return -1;
    return x + z * SectorLineCount;
}

void SectorManager::GetSectorCoords(int sector, int& x, int& z) const {
    x = sector % SectorLineCount;
    z = sector / SectorLineCount;
}

float SectorManager::DistanceInSectors(int sector1, int sector2) const {
    int x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    GetSectorCoords(sector1, x1, z1);
    GetSectorCoords(sector2, x2, z2);
    // Straight-line distance between sector centres in units of one sector, not a count of steps:
    // sectors 0 and 34 in a grid of 10 are 4 and 3 apart, giving 5.
    return std::hypot(static_cast<float>(x1 - x2), static_cast<float>(z1 - z2));
}

Vector3 SectorManager::GetSectorCenter(int sector) const {
    int x = 0, z = 0;
    GetSectorCoords(sector, x, z);
    return StartPoint() + Vector3((static_cast<float>(x) + 0.5f) * SectorSize, 0, (static_cast<float>(z) + 0.5f) * SectorSize);
}

void SectorManager::SetActiveSectors(const std::vector<int>& sectors) {
    activeFlags.assign(static_cast<std::size_t>(SectorLineCount * SectorLineCount), 0);
    // The index is not checked here; callers pass lists built by AppendAroundSectors, which holds
    // only sectors on the grid.
    for (int sector : sectors) activeFlags[static_cast<std::size_t>(sector)] = 1;
    activeSectors = sectors;
}

void SectorManager::SectorStatusUpdate() {
    Transform* viewer = Viewer();
    if (!viewer) return;
    const Vector3 current = viewer->position();

    Vector3 velocity = (dynamicWorldCenterOld - current) / sectorUpdateProc->DeltaTime();
    // Height is dropped so that falling or climbing neither shortens the period nor adds sectors
    // ahead.
    velocity.y = 0;
    if (velocity.magnitude() < VelocityEpsilon) velocity = Vector3::zero;
    dynamicCenterVelocity = velocity;
    const float speed = velocity.magnitude();
    // A faster viewer is sampled more often: with the defaults the period is 2 at rest and 2 / (20
    // * 0.2 + 1) = 0.4 at speed 20.
    sectorUpdateProc->SetUpdateTime(SectorUpdateTime / (speed * SectorUpdateTimeSpeedFactor + 1));

    const int sector = GetSector(current);
    if (sector != viewerSectorIndex) {
        newSet.clear();
        AppendAroundSectors(sector, newSet);
        // Off the grid there is no block ahead: the coordinates of -1 would wrap onto the grid.
        if (speed > ExtraSectorsAtVelocity && sector >= 0) {
            // The velocity points back where the viewer came from.
            const Vector3 back = velocity.normalized();
            int x = 0, z = 0;
            GetSectorCoords(sector, x, z);
            // Subtracting the backward sign steps forward: moving toward +x gives back.x = -1 and
            // x grows by 1. The 0.3 threshold ignores an axis within about 17 degrees of
            // perpendicular to the motion, while a diagonal shifts both.
            if (std::abs(back.x) > 0.3f) x -= static_cast<int>(Mathf::Sign(back.x));
            if (std::abs(back.z) > 0.3f) z -= static_cast<int>(Mathf::Sign(back.z));
            const std::size_t ownBlock = newSet.size();
            AppendAroundSectors(SectorByCoords(x, z), newSet);
            // Keep each sector once, in the order it was first added.
            std::size_t kept = ownBlock;
            // Compacts in place; kept never passes i, so no unread entry is overwritten. Full
            // blocks leave 12 sectors after a straight step and 14 after a diagonal one. If the
            // sector ahead is off the grid, nothing was added.
            for (std::size_t i = ownBlock; i < newSet.size(); ++i) {
                const auto end = newSet.begin() + static_cast<std::ptrdiff_t>(kept);
                if (std::find(newSet.begin(), end, newSet[i]) == end) newSet[kept++] = newSet[i];
            }
            newSet.resize(kept);
        }

        newlyActive.clear();
        for (int s : newSet) {
            // The flags still describe the old set here, so they can answer this question but not
            // the reverse one below, which searches the new list.
            if (!activeFlags[static_cast<std::size_t>(s)]) newlyActive.push_back(s);
        }
        newlyInactive.clear();
        for (int s : activeSectors) {
            if (std::find(newSet.begin(), newSet.end(), s) == newSet.end()) newlyInactive.push_back(s);
        }
        // Listeners run before the index and active set are replaced, so queries made from inside
        // a report still see the old state. The spans point into reused scratch lists; a listener
        // that needs the indices later must copy them.
        activateSectors.Raise(newlyActive);
        deactivateSectors.Raise(newlyInactive);
        viewerSectorIndex = sector;
        SetActiveSectors(newSet);
    }
    // Stored on each update, even without a sector change, so the next velocity covers just one
    // period.
    dynamicWorldCenterOld = current;
}

void SectorManager::Describe(TypeBuilder<SectorManager>& t) {
    t.Field("SectorUpdateTime", &SectorManager::SectorUpdateTime);
    t.Field("SectorUpdateTimeSpeedFactor", &SectorManager::SectorUpdateTimeSpeedFactor);
    t.Field("SectorSize", &SectorManager::SectorSize);
    // Sector indices and the flag array both depend on this count, so changing it after waking
    // gives stored indices another meaning.
    t.Field("SectorLineCount", &SectorManager::SectorLineCount);
    t.Field("IsDebug", &SectorManager::IsDebug);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::SectorManager, engine::Behaviour)
