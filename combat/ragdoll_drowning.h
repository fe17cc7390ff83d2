// Added to a drowned ragdoll: its hips sink below the water surface.
#pragma once

#include "platform/engine.h"

namespace Game::Enemy {

class RagdollDrowning : public engine::Behaviour {
public:
    // How far below the surface the hips are pulled.
    static constexpr float SinkDepth = 2.0f;

    void Init(engine::Transform* hips, float hight);
    void FixedUpdate() override;

    float SurfaceHeight() const { return surface; }

private:
    engine::Ref<engine::Transform> hips;
    float surface = 0;
};

}  // namespace Game::Enemy
