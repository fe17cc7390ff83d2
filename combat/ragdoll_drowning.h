// Added to a ragdoll that lies in water: its hips are held at the water height, the body drifting
// slowly. A drowned ragdoll the hero cannot see goes back to its pool; one whose body could still
// get up is ended first, as drowned, so that the body it stands for does not wait for ever.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Enemy {

class RagdollDrowning : public engine::Behaviour {
public:
    // The letter before the final e is the Cyrillic "с", as the name was given.
    static constexpr float FloatingForсe = 1100;
    // Horizontal drift kept within this, in units per second.
    static constexpr float ClampVelocity = 0.5f;

    void Init(engine::Transform* hips, float hight);
    void OnDisable() override;
    void FixedUpdate() override;

    float SurfaceHeight() const { return waterHight; }
    bool IsInit() const { return isInit; }

    static void Describe(engine::TypeBuilder<RagdollDrowning>& t) {}

private:
    // Ends a body that could still get up, then puts the ragdoll back into its pool; false when
    // the ragdoll is no pool's.
    bool ReturnRagdoll();

    float waterHight = 0;
    engine::Ref<engine::Rigidbody> hips;
    bool isInit = false;
};

}  // namespace Game::Enemy
