#include "combat/weapon_name_list.h"

#include "core/base_profile.h"

namespace {

// The progress reset deletes the key of every weapon name.
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearWeaponKeys,
                                                    &BaseProfile::ClearValuesNamedBy<Game::Shop::WeaponNameList>);

}  // namespace
