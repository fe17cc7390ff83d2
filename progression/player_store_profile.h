// The hero's equipped items. For now only the stored loadout's key, which the progress reset
// deletes.
#pragma once

#include <string_view>

class PlayerStoreProfile {
public:
    static constexpr std::string_view Loadout = "Loadout";

    static void ClearLoadout();
};
