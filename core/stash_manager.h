// Keeps the city's static objects switched on only in the active sectors of the grid.
//
// Each managed object belongs to the sector it stands in when play starts and is active only
// while that sector is. The list of managed objects comes with the scene, made by the authoring
// step (the city generator); it is read once at start and then dropped. Objects destroyed later
// are skipped: the sector lists hold weak handles.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <span>
#include <vector>

namespace Game::GlobalComponent {

class StashManager : public engine::Behaviour {
public:
    // The root of the city's scene objects.
    engine::Ref<engine::GameObject> RootCity;
    std::vector<engine::Ref<engine::GameObject>> ObjectsToManage;

    // The registered instance, else the first in the scene; null when there is none.
    static StashManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The grid's listeners: every object of the listed sectors on, or off.
    void SectorsToUnstash(std::span<const int> sectors);
    void SectorsToStash(std::span<const int> sectors);
    void ToggleSectorsObjects(std::span<const int> sectors, bool state);

    // The live objects of a sector (-1 for those outside the grid).
    int ObjectsInSector(int sector) const;

    static void Describe(engine::TypeBuilder<StashManager>& t);

private:
    static inline SceneSingleton<StashManager> instance{"StashManager"};

    std::vector<engine::Ref<engine::GameObject>>* SectorList(int sector);

    // Indexed by sector + 1, so that objects outside the grid have a list too.
    std::vector<std::vector<engine::Ref<engine::GameObject>>> objectsMap;
};

}  // namespace Game::GlobalComponent
