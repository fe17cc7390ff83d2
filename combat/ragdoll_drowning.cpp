#include "combat/ragdoll_drowning.h"

#include "platform/physics.h"

using namespace engine;

namespace Game::Enemy {

void RagdollDrowning::Init(Transform* newHips, float hight) {
    hips = newHips;
    surface = hight;
}

void RagdollDrowning::FixedUpdate() {
    if (!hips) return;
    Rigidbody* body = hips->GetComponent<Rigidbody>();
    if (!body || hips->position().y <= surface - SinkDepth) return;
    // Sink at a steady pace instead of floating on the surface.
    Vector3 v = body->velocity();
    if (v.y > -1.0f) body->SetVelocity({v.x, -1.0f, v.z});
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::RagdollDrowning, engine::Behaviour)
