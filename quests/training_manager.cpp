/*
 * Empties the stored list of completed hints and hooks that into the progress reset.
 */
#include "quests/training_manager.h"

#include "core/base_profile.h"

namespace Game::GlobalComponent::Training {

void TrainingManager::ClearCompletedTrainingsInfo() {
    BaseProfile::ClearArray(CompletedTrainingsArray);
}

namespace {
// Constructing this object during static initialization does the registration, so no other code
// has to call it.
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearCompletedTrainings,
                                                    &TrainingManager::ClearCompletedTrainingsInfo);
}  // namespace

}  // namespace Game::GlobalComponent::Training
