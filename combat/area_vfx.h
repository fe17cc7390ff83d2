// The visual of an area: its particle systems scaled to the area's radius, which grows on its
// own or follows a sample sphere collider.
#pragma once

#include "combat/base_fx.h"
#include "platform/physics.h"

#include <vector>

class AreaVFX : public BaseFX {
public:
    static inline bool DebugLog_AreaVFX = false;

    std::vector<engine::Ref<engine::GameObject>> GameObjects;
    engine::Vector3 ScaleMultiplier = engine::Vector3::one;
    engine::Ref<engine::SphereCollider> SampleCollider;
    float MinRadius = 1;
    float MaxRadius = 1;
    float GrowPerSecond = 0;
    bool StartFromMin = true;

    float CurrentRadius() const { return currRadius; }

    void Start() override;
    void FixedUpdate() override;
    void ActivateFX() override;
    void DeactivateFX() override;
    // A multiplier of 0 leaves that axis at 1.
    void SetAreaRadius(float radius);

    static void Describe(engine::TypeBuilder<AreaVFX>& t);

private:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    float defaultRadius = 1;
    float currRadius = 1;
};
