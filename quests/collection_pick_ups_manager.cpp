/*
 * Clears the stored collection flags, and registers that clearing as a step of the progress reset
 * through a static object.
 */
#include "quests/collection_pick_ups_manager.h"

#include "core/base_profile.h"

void CollectionPickUpsManager::ClearTakenCollections() {
    BaseProfile::ClearArray(Collections);
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearTakenCollections,
                                                    &CollectionPickUpsManager::ClearTakenCollections);
}  // namespace
