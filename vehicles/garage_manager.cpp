/*
 * Deletes the stored main vehicle key, and registers that as a progress reset step during static
 * initialisation.
 */
#include "vehicles/garage_manager.h"

#include "core/base_profile.h"

void GarageManager::ClearVehicleKey() {
    BaseProfile::ClearValue(MainVehicle);
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearVehicleKey,
                                                    &GarageManager::ClearVehicleKey);
}  // namespace
