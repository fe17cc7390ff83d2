#include "app/streaming_counter.h"

#include "core/sector_manager.h"
#include "core/stash_manager.h"

#include <span>

using namespace engine;
using Game::GlobalComponent::SectorManager;
using Game::GlobalComponent::StashManager;

namespace app {

namespace {

std::uint64_t ObjectsIn(std::span<const int> sectors) {
    const StashManager* stash = StashManager::Instance();
    std::uint64_t n = 0;
    if (stash) {
        for (int sector : sectors) n += static_cast<std::uint64_t>(stash->ObjectsInSector(sector));
    }
    return n;
}

}  // namespace

void StreamingCounter::Attach() {
    // The registered grid: the first to wake, when the scene has any.
    if (!FindObjectOfType<SectorManager>()) return;
    SectorManager* grid = &SectorManager::Instance();
    if (grid == listened) return;
    listened = grid;
    // Every change reports the newly active sectors, also when there are none.
    grid->AddOnActivateListener([this](std::span<const int> sectors) {
        ++sectorChanges;
        stashActivated += ObjectsIn(sectors);
    });
    grid->AddOnDeactivateListener([this](std::span<const int> sectors) { stashDeactivated += ObjectsIn(sectors); });
}

}  // namespace app
