// Owns the game's one loadout and stores it as JSON under "Loadout".
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "progression/loadout.h"

#include <string_view>

class PlayerStoreProfile : public engine::Behaviour {
public:
    static constexpr std::string_view loadoutSavingKey = "Loadout";

    // Throws "PlayerStoreProfile is not initialized" when none woke.
    static PlayerStoreProfile& Instance();
    void Awake() override { instance.Register(this); }

    // The game's loadout, read from storage on first use.
    static Game::Shop::Loadout& CurrentLoadout();
    // Writes the whole loadout and saves the store at once.
    static void SaveLoadout();
    // Reads the stored loadout; a fresh one, with a warning, when none is stored.
    static void LoadLoadout();
    static void ClearLoadout();

private:
    static inline SceneSingleton<PlayerStoreProfile> instance{"PlayerStoreProfile", SingletonWins::Last};
};
