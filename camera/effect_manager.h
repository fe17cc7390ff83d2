// Keeps the camera effects of the rig and advances the playing ones once per frame, after the
// camera mode and the switch blend have placed the camera.
#pragma once

#include "camera/camera_effect.h"
#include "core/scene_singleton.h"

#include <vector>

namespace Game::Character::CameraEffects {

// The kinds that can be played by name.
enum class Type { Explosion = 0, Stomp = 1, Earthquake = 2, Yes = 3, No = 4, FireKick = 5, SprintShake = 6 };

class EffectManager : public engine::Behaviour {
public:
    // The manager that woke last.
    static EffectManager* Instance() { return instance.Get(); }

    void Awake() override;

    void Register(CameraEffect* effect);
    void Delete(CameraEffect* effect);
    void StopAll();

    // The effect of class T on the manager's object, as it is; added, registered and
    // initialised when there is none yet.
    template <class T>
    T* Create() {
        if (T* existing = gameObject()->GetComponent<T>()) return existing;
        T* effect = gameObject()->AddComponent<T>();
        Register(effect);
        effect->Init();
        return effect;
    }
    // Null for a value outside the kinds.
    CameraEffect* Create(Type kind);

    void PostUpdate();

    // In registration order; the same effect may appear twice.
    const std::vector<engine::Ref<CameraEffect>>& Effects() const { return effects; }

private:
    static inline SceneSingleton<EffectManager> instance{"EffectManager", SingletonWins::Last};
    std::vector<engine::Ref<CameraEffect>> effects;
};

}  // namespace Game::Character::CameraEffects
