/*
 * Switches scene objects on and off with the grid sectors they stand in. Start files each managed
 * object under its sector, sets its first state and subscribes to the grid; from then on the
 * grid's notices reach ToggleSectorsObjects through the two listeners. Objects are filed once, so
 * one that moves still follows its starting sector.
 */
#include "core/stash_manager.h"

#include "core/sector_manager.h"

#include <algorithm>

using namespace engine;

namespace Game::GlobalComponent {

StashManager* StashManager::Instance() { return instance.GetOrFind(); }

void StashManager::Awake() { instance.Register(this); }

void StashManager::OnDestroy() { instance.Clear(this); }

void StashManager::Start() {
    SectorManager& grid = SectorManager::Instance();
    const std::vector<int> active = grid.GetAllActiveSectors();
    // One list more than there are cells: a grid of 10 lines gets 101 lists, with sector -1 in
    // list 0 and sector 99 in list 100.
    objectsMap.assign(static_cast<std::size_t>(grid.SectorLineCount * grid.SectorLineCount) + 1, {});
    for (const Ref<GameObject>& entry : ObjectsToManage) {
        GameObject* object = entry.Get();
        if (!object) continue;
        const int sector = grid.GetSector(object->transform()->position());
        SectorList(sector)->emplace_back(object);
        // The first state comes from the active sectors read above, because the listeners are
        // added only after this loop.
        object->SetActive(std::find(active.begin(), active.end(), sector) != active.end());
    }
    grid.AddOnActivateListener([this](std::span<const int> sectors) { SectorsToUnstash(sectors); }, this);
    grid.AddOnDeactivateListener([this](std::span<const int> sectors) { SectorsToStash(sectors); }, this);
    ObjectsToManage.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory back.
    ObjectsToManage.shrink_to_fit();
}

std::vector<Ref<GameObject>>* StashManager::SectorList(int sector) {
    // Sector -2 wraps to a huge index here, but the test of the sector itself rejects it before
    // the index is used.
    const auto index = static_cast<std::size_t>(sector + 1);
    return sector >= -1 && index < objectsMap.size() ? &objectsMap[index] : nullptr;
}

void StashManager::SectorsToUnstash(std::span<const int> sectors) { ToggleSectorsObjects(sectors, true); }

void StashManager::SectorsToStash(std::span<const int> sectors) { ToggleSectorsObjects(sectors, false); }

void StashManager::ToggleSectorsObjects(std::span<const int> sectors, bool state) {
    for (int sector : sectors) {
        std::vector<Ref<GameObject>>* objects = SectorList(sector);
        if (!objects) continue;
        // Handles of destroyed objects go first, so that the loop below can call SetActive without
        // testing each one.
        std::erase_if(*objects, [](const Ref<GameObject>& object) { return !object; });
        for (const Ref<GameObject>& object : *objects) object->SetActive(state);
    }
}

int StashManager::ObjectsInSector(int sector) const {
    // Repeats the bounds of SectorList, which is not const and cannot be called here. Dead handles
    // are left out of the count but stay in the list.
    const auto index = static_cast<std::size_t>(sector + 1);
    if (sector < -1 || index >= objectsMap.size()) return 0;
    const auto& objects = objectsMap[index];
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](const Ref<GameObject>& o) { return static_cast<bool>(o); }));
}

void StashManager::Describe(TypeBuilder<StashManager>& t) {
    t.Field("RootCity", &StashManager::RootCity);
    t.Field("ObjectsToManage", &StashManager::ObjectsToManage);
}

}  // namespace Game::GlobalComponent

ENGINE_TYPE(Game::GlobalComponent::StashManager, engine::Behaviour)
