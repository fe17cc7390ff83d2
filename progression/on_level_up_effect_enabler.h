// Shows a visual effect on the hero at each level-up, unless the hero sits in a vehicle. The
// effect's own object decides how it looks and how it ends.
#pragma once

#include "platform/engine.h"

namespace Game::Character::Stats {

class LevelManager;

class OnLevelUpEffectEnabler : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    void Activate();

    static void Describe(engine::TypeBuilder<OnLevelUpEffectEnabler>& t);

    engine::Ref<engine::GameObject> Effect;

private:
    engine::Ref<LevelManager> levels;
    engine::EventToken subscription = 0;
};

}  // namespace Game::Character::Stats
