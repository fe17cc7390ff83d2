// The red wash over the screen when the hero is hit: full at the hit, fading out over a second.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/ui.h"

class BloodScreenSplash : public engine::Behaviour {
public:
    float FadeoutTimer = 1;
    float MaxAlpha = 0.5f;

    // The last one that woke; null when none.
    static BloodScreenSplash* Instance() { return instance.Get(); }

    void Awake() override;
    void Update() override;
    void Hit() { timeout = FadeoutTimer; }

    static void Describe(engine::TypeBuilder<BloodScreenSplash>& t);

private:
    static inline SceneSingleton<BloodScreenSplash> instance{"BloodScreenSplash", SingletonWins::Last};

    engine::Ref<engine::Image> screen;
    float timeout = 0;
};
