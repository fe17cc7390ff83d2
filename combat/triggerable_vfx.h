// Particles switched on and off by an outside event (the hero's flight for its kind): the base
// stops them on its first frame and when it goes.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <vector>

class TriggerableVFX : public engine::Behaviour {
public:
    bool ShowDebug = false;
    std::vector<engine::Ref<engine::ParticleSystem>> ParticleSystems;

    void Start() override;
    void OnDestroy() override;
    virtual void SetTriggerEvent() {}
    virtual void UnsetTriggerEvent() {}

    void StartVFX();
    void StopVFX();

    static void Describe(engine::TypeBuilder<TriggerableVFX>& t);

private:
    void DebugLine(const char* what) const;
};
