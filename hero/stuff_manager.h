// Puts the stored loadout on the current hero: after a hero switch the new body carries what the
// player equipped.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

class StuffManager : public engine::Behaviour {
public:
    // The registered manager, else the first one in the scene, else none.
    static StuffManager* Instance();

    void Awake() override { instance.Register(this); }

    // Equips every stored weapon slot whose item the catalogue knows on the current hero's
    // weapon controller; unknown or non-weapon items are skipped with a warning.
    void Init();

    static void Describe(engine::TypeBuilder<StuffManager>&) {}

private:
    static inline SceneSingleton<StuffManager> instance{"StuffManager", SingletonWins::First};
};
