// The trace a shot leaves in the air: particle systems that are moved to the muzzle, turned along
// the shot and played.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/render.h"

#include <vector>

namespace Game::Weapons {

class TraceSFX : public engine::Behaviour {
public:
    // The last one made, or none.
    static TraceSFX* Instance() { return instance.Get(); }

    // Collects the particle systems of the children.
    void Awake() override;
    void OnDestroy() override { instance.Clear(this); }

    void Emit(engine::Vector3 position, engine::Vector3 direction);

    std::vector<engine::Ref<engine::ParticleSystem>> emmiters;

private:
    static inline SceneSingleton<TraceSFX> instance{"TraceSFX", SingletonWins::Last};
};

}  // namespace Game::Weapons
