// The scene's stat upgrades: the panels that show them, handed over by the hero set-up.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <vector>

class UpgradeManager : public engine::Behaviour {
public:
    // The registered manager, else the first one in the scene, else none.
    static UpgradeManager* Instance();

    void Awake() override { instance.Register(this); }

    static void Describe(engine::TypeBuilder<UpgradeManager>& t);

    std::vector<engine::Ref<engine::GameObject>> Panels;

private:
    static inline SceneSingleton<UpgradeManager> instance{"UpgradeManager", SingletonWins::First};
};
