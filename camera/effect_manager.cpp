/*
 * Holds the list of camera effects and steps those that are playing. Create by kind forwards to
 * the templated Create, which reuses the effect already on the object or adds, registers and
 * initialises one. PostUpdate then walks the list in registration order.
 */
#include "camera/effect_manager.h"

#include "camera/fire_kick.h"
#include "camera/nod_effects.h"
#include "camera/shake_effects.h"
#include "camera/spring_effects.h"

#include <algorithm>

using namespace engine;

ENGINE_TYPE(Game::Character::CameraEffects::EffectManager, engine::Behaviour)

namespace Game::Character::CameraEffects {

void EffectManager::Awake() {
    instance.Register(this);
    effects.clear();
}

void EffectManager::Register(CameraEffect* effect) {
    if (effect) effects.emplace_back(effect);
}

void EffectManager::Delete(CameraEffect* effect) {
    // Finds the first match only, so an effect registered twice stays in the list once.
    const auto it = std::find_if(effects.begin(), effects.end(), [effect](const Ref<CameraEffect>& e) { return e.Get() == effect; });
    if (it != effects.end()) effects.erase(it);
}

void EffectManager::StopAll() {
    for (const Ref<CameraEffect>& effect : effects) {
        if (effect) effect->Stop();
    }
}

CameraEffect* EffectManager::Create(Type kind) {
    switch (kind) {
        case Type::Explosion: return Create<ExplosionCFX>();
        case Type::Stomp: return Create<Stomp>();
        case Type::Earthquake: return Create<Earthquake>();
        case Type::Yes: return Create<Yes>();
        case Type::No: return Create<No>();
        case Type::FireKick: return Create<FireKick>();
        case Type::SprintShake: return Create<SprintShake>();
    }
    return nullptr;
}

void EffectManager::PostUpdate() {
    // By index: an effect's step may add effects to the list.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        // The size is read again on each pass, so an effect added during the walk is stepped in
        // the same frame if it is already playing.
        CameraEffect* effect = effects[i].Get();
        if (effect && effect->Playing()) effect->PostUpdate();
    }
}

}  // namespace Game::Character::CameraEffects
