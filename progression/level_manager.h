// Turns experience into player levels: the experience curve and the level-up step.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace Game::Character::Stats {

class LevelManager : public engine::Behaviour {
public:
    static LevelManager* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    void AddExperience(int exp, bool useVIPmult);

    static void Describe(engine::TypeBuilder<LevelManager>& t);

    engine::Event<> OnLevelUpAction;

private:
    static inline SceneSingleton<LevelManager> instance{"LevelManager"};
};

}  // namespace Game::Character::Stats
