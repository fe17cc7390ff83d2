// The sparks shown where metal is hit: the effect object (and the particles it carries) moves there.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

class SparksHitEffect : public engine::Behaviour {
public:
    // The last one that woke; null when none.
    static SparksHitEffect* Instance() { return instance.Get(); }

    void Awake() override { instance.Register(this); }
    void Emit(engine::Vector3 position) { transform()->SetPosition(position); }

private:
    static inline SceneSingleton<SparksHitEffect> instance{"SparksHitEffect", SingletonWins::Last};
};
