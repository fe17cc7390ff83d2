// A thrown projectile that, where it lands, damages what it touched, explodes and leaves an effect
// area from the pool, which goes back some seconds after its effect has run out.
#pragma once

#include "combat/ballistic_projectile.h"

class EffectArea;

class EffectAreaProjectile : public Game::Weapons::BallisticProjectile {
public:
    engine::Ref<engine::GameObject> AreaEffectPrefab;
    float ReturnToPoolDelay = 5;

    void OnCollisionEnter(const engine::Collision& collision) override;
    // Also hands the area it left back to the pool, once its effect and the delay have passed.
    void DeInit() override;

    static void Describe(engine::TypeBuilder<EffectAreaProjectile>& t);

private:
    engine::Ref<engine::GameObject> effectArea;
    engine::Ref<EffectArea> effectAreaScript;
};
