#include "hero/factions_manager.h"

#include "core/base_profile.h"

namespace Game::Character::CharacterController {

void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearPlayerRelations,
                                                    &FactionsManager::ClearPlayerRelations);
}  // namespace

}  // namespace Game::Character::CharacterController
