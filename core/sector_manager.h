// The city's square grid of sectors and the set of them that is active around the viewer.
//
// The grid is centred on the manager's own position and aligned with the world axes. The active
// set is the viewer's sector and its neighbours, plus the block one sector ahead while the viewer
// moves faster than `ExtraSectorsAtVelocity`. It changes only when the viewer crosses into another
// sector; then the listeners hear the newly active sectors, then the newly inactive ones.
#pragma once

#include "core/scene_singleton.h"
#include "core/slow_update_proc.h"
#include "platform/engine.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Game::GlobalComponent {

class SectorManager : public engine::Behaviour {
public:
    // Called with the sector indices of one report.
    using SectorStatusChange = std::function<void(std::span<const int>)>;

    static constexpr float VelocityEpsilon = 0.1f;
    static constexpr float ExtraSectorsAtVelocity = 15.0f;

    float SectorUpdateTime = 2;
    float SectorUpdateTimeSpeedFactor = 0.2f;
    float SectorSize = 100;
    int SectorLineCount = 10;
    bool IsDebug = false;

    // Throws "SectorManager is not initialized" when none woke.
    static SectorManager& Instance();
    // The registered grid, or null when none woke.
    static SectorManager* TryInstance() { return instance.Get(); }

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // -1 outside the grid; a position beyond the near edges logs "Out of sector net".
    int GetSector(const engine::Vector3& position) const;
    bool IsInActiveSector(const engine::Vector3& position) const;
    // The active sectors followed by the viewer's sector.
    std::vector<int> GetAllActiveSectors() const;
    void GetAllActiveSectorsNonAlloc(std::vector<int>& sectors) const;
    // A listener whose owner is gone is dropped; there is no other removal.
    void AddOnActivateListener(SectorStatusChange listener, engine::Ref<engine::Object> owner = nullptr);
    void AddOnDeactivateListener(SectorStatusChange listener, engine::Ref<engine::Object> owner = nullptr);
    // The sector's neighbours on the grid, then the sector itself; empty for a sector off the grid.
    std::vector<int> GetAroundSectors(int centerSector) const;
    int SectorByCoords(int x, int z) const;
    void GetSectorCoords(int sector, int& x, int& z) const;
    float DistanceInSectors(int sector1, int sector2) const;
    engine::Vector3 GetSectorCenter(int sector) const;
    engine::Vector3 StartPoint() const;
    engine::Vector3 EndPoint() const;
    float SectorCount() const { return static_cast<float>(SectorLineCount * SectorLineCount); }
    engine::Vector3 DynamicWorldCenter() const;
    float DynamicSectorSize() const { return IsExtraSectors() ? SectorSize * 2 : SectorSize; }
    bool IsExtraSectors() const { return dynamicCenterVelocity.magnitude() > ExtraSectorsAtVelocity; }

    int viewerSector() const { return viewerSectorIndex; }
    // The arrays of the last reports, kept with `IsDebug`.
    const std::vector<int>& debugActiveSectors() const { return lastActivated; }
    const std::vector<int>& debugDeactiveSectors() const { return lastDeactivated; }
    // The update tick's current period.
    float updatePeriod() const { return sectorUpdateProc ? sectorUpdateProc->UpdateTime() : 0; }

    static void Describe(engine::TypeBuilder<SectorManager>& t);

private:
    static inline SceneSingleton<SectorManager> instance{"SectorManager"};

    engine::Transform* Viewer();
    void SectorStatusUpdate();
    void AppendAroundSectors(int centerSector, std::vector<int>& out) const;
    void SetActiveSectors(const std::vector<int>& sectors);

    engine::Event<std::span<const int>> activateSectors;
    engine::Event<std::span<const int>> deactivateSectors;
    std::unique_ptr<SlowUpdateProc> sectorUpdateProc;
    engine::Ref<engine::Transform> dynamicWorldCenter;
    int viewerSectorIndex = -1;
    std::vector<int> activeSectors;
    // One flag per sector, so that membership needs no search.
    std::vector<char> activeFlags;
    engine::Vector3 dynamicCenterVelocity = engine::Vector3::zero;
    engine::Vector3 dynamicWorldCenterOld = engine::Vector3::zero;

    // Scratch lists of the sector change, kept so that a change allocates nothing.
    std::vector<int> newSet, newlyActive, newlyInactive;
    std::vector<int> lastActivated, lastDeactivated;
};

}  // namespace Game::GlobalComponent
