/*
 * Keeps one loadout for the whole process and moves it to and from the profile store. An empty
 * optional means that it must be read: CurrentLoadout reads it then, SaveLoadout goes through
 * CurrentLoadout, and ClearLoadout empties it again. None of these needs a registered
 * PlayerStoreProfile object.
 */
#include "progression/player_store_profile.h"

#include "core/base_profile.h"
#include "hero/player_ability_manager.h"

#include <optional>

namespace {

std::optional<Game::Shop::Loadout>& Current() {
    static std::optional<Game::Shop::Loadout> loadout;
    return loadout;
}

}  // namespace

PlayerStoreProfile& PlayerStoreProfile::Instance() { return instance.Required(); }

// The reference points into the optional, so it must not be kept across ClearLoadout, which
// destroys the loadout.
Game::Shop::Loadout& PlayerStoreProfile::CurrentLoadout() {
    if (!Current()) LoadLoadout();
    return *Current();
}

void PlayerStoreProfile::SaveLoadout() {
    BaseProfile::StoreValue(CurrentLoadout(), loadoutSavingKey);
}

void PlayerStoreProfile::LoadLoadout() {
    try {
        // Only the exception for a missing value leads to a fresh loadout. Another exception
        // passes to the caller and leaves the optional as it was.
        Current() = BaseProfile::GetValue<Game::Shop::Loadout>(loadoutSavingKey);
    } catch (const BaseProfile::NullValueStoredExeption&) {
        engine::Debug::LogWarning("Cant find saved loadout. Creating new one.");
        Current() = Game::Shop::Loadout();
    }
}

void PlayerStoreProfile::ClearLoadout() {
    BaseProfile::ClearValue(loadoutSavingKey);
    // The next use reads the store again, so the cleared loadout is not written back; nor are
    // the abilities equipped before the reset.
    Current().reset();
    Game::Character::Superpowers::PlayerAbilityManager::Clear();
}

namespace {
const BaseProfile::ProgressResetRegistrar registrar(BaseProfile::ProgressResetStep::ClearLoadout,
                                                    &PlayerStoreProfile::ClearLoadout);
}  // namespace

ENGINE_TYPE(PlayerStoreProfile, engine::Behaviour)
