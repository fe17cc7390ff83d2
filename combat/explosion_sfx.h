// The picture and sound of a blast: a pooled copy of the blast's visual at the point for a few
// seconds, and the configured explosion sound (or the caller's own) from the point sounds.
#pragma once

#include "core/scene_singleton.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace Game::Effects {

class ExplosionSFX : public engine::Behaviour {
public:
    float PrefabDestructTime = 3;
    // The visual of the blast shown last.
    engine::Ref<engine::GameObject> ExplosionPrefab;

    // Logs "ExplosionSFX is no initialized" and gives null when none woke.
    static ExplosionSFX* Instance() { return instance.Logged(); }

    void Awake() override { instance.Register(this); }

    void Emit(engine::Vector3 position, engine::GameObject* prefab) { Emit(position, prefab, nullptr, 0); }
    // Without a custom sound the configured Explosion sound plays; without a visual the emitter
    // itself moves to the point.
    void Emit(engine::Vector3 position, engine::GameObject* prefab, engine::AudioClip* customSound, float customVolume);

    static void Describe(engine::TypeBuilder<ExplosionSFX>& t);

private:
    static inline SceneSingleton<ExplosionSFX> instance{"ExplosionSFX", SingletonWins::Last};
};

}  // namespace Game::Effects
