#include "progression/player_store_profile.h"

#include "core/base_profile.h"

void PlayerStoreProfile::ClearLoadout() {
    BaseProfile::ClearValue(Loadout);
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearLoadout,
                                                    &PlayerStoreProfile::ClearLoadout);
}  // namespace
