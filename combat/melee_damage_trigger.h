// The trigger collider of one melee attack: while its window is open it reports each victim it
// touches once, through its weapon's inflict-damage callback.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Weapons {

class MeleeWeapon;

class MeleeDamageTrigger : public engine::Behaviour {
public:
    using HitEntity = Character::CharacterController::HitEntity;

    bool DebugLog = false;
    engine::Ref<engine::Collider> DamageTrigger;
    // Copied from the weapon; the hit itself carries the weapon's damage.
    float Damage = 0;

    // Room for the victims of a swing, so that the first ones allocate nothing.
    void Awake() override;
    void Init(MeleeWeapon* weapon);
    // Opening enables the collider and forgets the victims of the last window.
    void SetAttackStatus(bool status);
    bool IsOpen() const { return DamageTrigger && DamageTrigger->enabled(); }
    HitEntity* Owner() const { return owner.Get(); }

    void OnTriggerEnter(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<MeleeDamageTrigger>& t);

private:
    void FindCollider();

    engine::Ref<HitEntity> owner;
    engine::Ref<MeleeWeapon> parentWeapon;
    std::vector<engine::Ref<HitEntity>> hitedObjectsList;
};

}  // namespace Game::Weapons
