// The gravity skill's effect object: once a skill hands it its controller it pulls every loose body
// around it toward itself, once a physics step and once per body, strikes what is near it once a
// second, and ends itself after its lifetime.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <array>
#include <vector>

class PlayerController;

class EffectGravity : public engine::Behaviour {
public:
    static constexpr float PullRadius = 60;
    static constexpr float StrikeRadius = 5;
    // Newtons toward the effect on each loose body.
    static constexpr float PullForce = 10000;
    static constexpr float StrikeInterval = 1;
    // Seconds of pulling after the skill lets it go: five strikes, a second apart, as the other
    // skills give; the end falls between strikes.
    static constexpr float Lifetime = 4.5f;
    static constexpr std::size_t ColliderRoom = 256;

    void Awake() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<EffectGravity>& t);

    int layerCanAttack = 0;
    engine::Ref<PlayerController> controller;

private:
    void Pull();
    void StrikeNear();

    std::array<engine::Collider*, ColliderRoom> found{};
    std::vector<engine::Rigidbody*> pulled;
    float sinceStrike = StrikeInterval;
    float life = Lifetime;
};
