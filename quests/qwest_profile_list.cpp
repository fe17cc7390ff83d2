#include "quests/qwest_profile_list.h"

#include "core/base_profile.h"

namespace {

// The progress reset deletes both quest keys.
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearQwestKeys,
                                                    &BaseProfile::ClearValuesNamedBy<QwestProfileList>);

}  // namespace
