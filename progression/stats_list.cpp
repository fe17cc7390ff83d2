#include "progression/stats_list.h"

#include "core/base_profile.h"

namespace {

// The progress reset deletes every stat's stored level.
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearStatLevels,
                                                    &BaseProfile::ClearValuesNamedBy<Game::Character::Stats::StatsList>);

}  // namespace
