// The damage receiver on a main bone of a lying ragdoll: hits and hard contacts of that bone go
// to the ragdoll's status, and a hit pushes the whole ragdoll, the hit bone most.
#pragma once

#include "hero/hit_entity.h"

namespace Game::Enemy {

class RagdollStatus;

class RagdollDamageReciever : public Character::CharacterController::HitEntity {
public:
    static constexpr float OnCollisionKnockingTreshold = 6;
    static constexpr float MaxVelocityCounter = 15;
    static constexpr float AppliedForceReducer = 20;
    // The "Character" layer of the project's layer table: the hero's ragdoll ignores contacts
    // with characters, its own capsule among them.
    static constexpr int CharacterLayerNumber = 13;
    // Resolved from their names when the first receiver is made; -1 until then.
    static inline int terrainLayerNumber = -1;
    static inline int staticObjectLayerNumber = -1;
    static inline int complexStaticObjectLayerNumber = -1;
    static inline int WaterLayerNumber = -1;

    engine::Ref<RagdollStatus> RdStatus;
    engine::Ref<engine::GameObject> RecieverSensor;
    engine::Ref<engine::Transform> rootParent;
    float DamageMultiplier = 1;

    float Magnitude();
    engine::Rigidbody* BodyPartRigidbody();

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
               engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) override;
    void OnDie() override {}
    // Gives the chest sensor back to its pool.
    void DeInit();

    static void Describe(engine::TypeBuilder<RagdollDamageReciever>& t);

private:
    engine::Ref<engine::Rigidbody> rigidBody;
};

}  // namespace Game::Enemy
