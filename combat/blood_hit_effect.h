// The blood splash shown where flesh is hit: a pooled splash copy that goes back after 5 s.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <vector>

class BloodHitEffect : public engine::Behaviour {
public:
    static constexpr float DestructPrefabTime = 5.0f;

    // The last one that woke; null when none.
    static BloodHitEffect* Instance() { return instance.Get(); }

    std::vector<engine::Ref<engine::GameObject>> BloodSFXPrefabs;

    void Awake() override { instance.Register(this); }
    void Emit(engine::Vector3 position);

    static void Describe(engine::TypeBuilder<BloodHitEffect>& t);

private:
    static inline SceneSingleton<BloodHitEffect> instance{"BloodHitEffect", SingletonWins::Last};
};
