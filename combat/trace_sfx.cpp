/*
 * Reuses one set of particle systems for every trace: Awake caches them, and Emit moves the object
 * before playing them.
 */
#include "combat/trace_sfx.h"

using namespace engine;

namespace Game::Weapons {

void TraceSFX::Awake() {
    instance.Register(this);
    emmiters.clear();
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) emmiters.push_back(system);
}

void TraceSFX::Emit(Vector3 position, Vector3 direction) {
    transform()->SetPosition(position);
    // A zero direction has nothing to look along, so the last rotation stays.
    if (direction.sqrMagnitude() > 0) transform()->SetRotation(Quaternion::LookRotation(direction));
    for (const Ref<ParticleSystem>& system : emmiters) {
        if (system) system->Play();
    }
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::TraceSFX, engine::Behaviour)
