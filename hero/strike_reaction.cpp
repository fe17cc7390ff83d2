/*
 * Sorts a struck object by kind and applies the matching mix of ragdoll swap, push, damage and
 * sound. StrikeObject tries the kinds from the most specific to the most general and stops at the
 * first match, which it reports through StruckEvent. The strike is passed as const, yet its
 * pointers lead back into the striker's component, where the hit position and the current push
 * factor are written. Those pointers, the multipliers and the striker transform are used without a
 * null check, so the maker of a strike must fill them.
 */
#include "hero/strike_reaction.h"

#include "combat/base_npc.h"
#include "combat/body_part_damage_reciever.h"
#include "combat/humanoid_status_npc.h"
#include "combat/ragdoll_damage_reciever.h"
#include "combat/ragdoll_wake_uper.h"
#include "combat/smart_humanoid_controller.h"
#include "combat/weapon_name_list.h"
#include "core/point_sound_manager.h"
#include "core/pseudo_dynamic_object.h"
#include "hero/player.h"
#include "hero/super_kick.h"
#include "vehicles/drivable_car.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/dummy_driver.h"

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Human;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PseudoDynamicObject;
using Game::GlobalComponent::TypeOfSound;
using Game::Shop::WeaponNameList;

namespace Game::Character {

namespace {

// What a ragdoll's own bone takes: enough to end any body lying there.
constexpr float kRagdollBoneDamage = 1000;

void Sound(const Strike& strike, TypeOfSound type) {
    // Heard at the strike's origin, not at the target; without a sound manager the strike is
    // simply silent.
    if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(strike.origin, type);
}

// The killing-ability label is written by the hit that kills and by no other: a survivor keeps
// what it had, so a later kill by a gun is booked to the gun.
void Hit(HitEntity& entity, WeaponNameList label, DamageType type, float damage, Vector3 position, Vector3 direction,
         const Strike& strike) {
    const bool alive = !entity.IsDead();
    const WeaponNameList before = entity.KilledByAbillity;
    // Set before OnHit so the label is already in place while the death is handled. An entity that
    // was dead beforehand keeps its label untouched.
    if (alive) entity.KilledByAbillity = label;
    entity.OnHit(type, strike.player, damage, position, direction, 0);
    if (alive && !entity.IsDead()) entity.KilledByAbillity = before;
}

void MeleeHit(HitEntity& entity, WeaponNameList label, float damage, const Strike& strike) {
    // Reads the position that StrikeObject stored at the start of the strike, so it holds even if
    // the target has since been swapped for a ragdoll.
    Hit(entity, label, DamageType::MeleeHit, damage, *strike.hitPosition, strike.striker->forward(), strike);
}

void StrikeHuman(Human& human, const Strike& strike) {
    *strike.currentMultipler = strike.multipliers->human;
    GameObject* ragdoll = nullptr;
    // The swap comes before the damage, so whether the human survives has to be predicted here
    // from the strike's damage.
    human.ReplaceOnRagdoll(!human.DeadByDamage(strike.damage), ragdoll, false);
    const Vector3 target = human.transform()->position();
    MeleeHit(human, WeaponNameList::SuperKick, strike.damage, strike);
    // With no ragdoll, or one without a rigidbody, the push is left out but the hit below still
    // lands.
    if (Rigidbody* body = ragdoll ? ragdoll->GetComponentInChildren<Rigidbody>() : nullptr) {
        PushBody(*body, *strike.currentMultipler, target, strike);
    }
    Sound(strike, TypeOfSound::KickHumen);
}

void StrikeNpc(Enemy::HumanoidStatusNPC& npc, const Strike& strike) {
    // An NPC without a base still takes the push and the damage; it just gets no new target.
    if (Enemy::BaseNPC* root = npc.BaseNPC.Get()) {
        Enemy::BaseControllerNPC* controller = nullptr;
        root->ChangeController(Enemy::BaseNPC::NPCControllerType::Smart, controller);
        // `controller` is filled by the change above. The cast gives null for a missing controller
        // or one of another type, and then no target is added.
        if (auto* smart = dynamic_cast<Enemy::SmartHumanoidController*>(controller)) {
            smart->AddTarget(strike.player, false);
            smart->InitBackToDummyLogic();
        }
    }
    if (npc.Ragdollable) {
        GameObject* ragdoll = nullptr;
        // Receives the health that will be left, since the hit comes later: 60 health and 100
        // damage pass -40.
        npc.ReplaceOnRagdoll(npc.Health.Current - strike.damage, ragdoll);
        Transform* hips = npc.GetRagdollHips();
        if (Rigidbody* body = hips ? hips->GetComponent<Rigidbody>() : nullptr) {
            PushBody(*body, strike.multipliers->human, npc.transform()->position(), strike);
        }
    }
    // Outside the ragdoll branch, so an NPC that cannot become a ragdoll is not shoved but is
    // still hurt.
    MeleeHit(npc, WeaponNameList::Ability, strike.damage, strike);
    Sound(strike, TypeOfSound::KickHumen);
}

// The target's own body: a ragdoll's bone is hurt where it lies; any other loose body is flung,
// a ragdoll through its hips.
void StrikeOwnBody(GameObject& target, Rigidbody& own, const Strike& strike) {
    if (auto* bone = own.GetComponent<Enemy::RagdollDamageReciever>()) {
        Transform* root = bone->rootParent.Get();
        auto* wakeUper = root ? root->GetComponent<Enemy::RagdollWakeUper>() : nullptr;
        // Only a ragdoll in some state other than Ragdolled has its wake-up status turned off.
        if (wakeUper && wakeUper->CurrentState != Enemy::RagdollState::Ragdolled) wakeUper->SetRagdollWakeUpStatus(false);
        // The fixed bone damage replaces strike.damage here.
        MeleeHit(*bone, WeaponNameList::SuperKick, kRagdollBoneDamage, strike);
        Sound(strike, TypeOfSound::KickHumen);
        SuperKick::isInKickState = false;
        // Leaves before the push: a bone is hurt but not flung.
        return;
    }
    Rigidbody* pushed = &own;
    // The walk starts at the target itself and takes the nearest transform that is both named
    // "hips" and has a rigidbody. If none is found, the target's own body is pushed, without a
    // sound.
    for (Transform* t = target.transform(); t; t = t->parent()) {
        Rigidbody* body = t->GetComponent<Rigidbody>();
        if (!body || t->name() != "hips") continue;
        if (auto* wakeUper = t->GetComponentInChildren<Enemy::RagdollWakeUper>()) wakeUper->DeInitRagdoll(true, true, false);
        Sound(strike, TypeOfSound::KickHumen);
        pushed = body;
        break;
    }
    PushBody(*pushed, strike.multipliers->ragdoll, target.transform()->position(), strike);
}

// A body up the target's parents: a vehicle is released and shoved, a motorcycle drops its rider.
// True when it was a vehicle.
bool StrikeParentBody(GameObject& target, Rigidbody& body, const Strike& strike) {
    // A reference into the striker's component, so the factor outlives this strike. When no branch
    // below sets it, the value left by an earlier strike is used.
    float& factor = *strike.currentMultipler;
    GameObject& owner = *body.gameObject();
    auto* vehicle = owner.GetComponent<Vehicle::DrivableVehicle>();
    if (vehicle) {
        if (auto* car = dynamic_cast<Vehicle::DrivableCar*>(vehicle)) {
            for (const Ref<WheelCollider>& wheel : car->wheels) {
                // Brake torque left on the wheels would resist the shove.
                if (wheel) wheel->SetBrakeTorque(0);
            }
        }
        Sound(strike, TypeOfSound::KickCar);
        factor = strike.multipliers->car;
    }
    // Looked up separately and after the vehicle branch, so on an owner that has both components
    // the motorcycle factor replaces the car one.
    if (auto* motorcycle = owner.GetComponent<Vehicle::DrivableMotorcycle>()) {
        if (Vehicle::DummyDriver* driver = motorcycle->DummyDriver.Get()) {
            // Frees the motorcycle's main body to tip over, or the struck body if there is no main
            // one. This happens only with a driver aboard.
            Rigidbody* main = motorcycle->MainRigidbody();
            (main ? main : &body)->SetConstraints(RigidbodyConstraints::None);
            driver->DropRagdoll(strike.player, owner.transform()->up(), false, false, 0);
        }
        factor = strike.multipliers->motorcycle;
    }
    if (!vehicle && strike.plainParentUsesNone) factor = strike.multipliers->none;
    Sound(strike, TypeOfSound::KickCar);
    PushBody(body, factor, target.transform()->position(), strike);
    if (strike.vehicleDamage > 0) {
        // The entity is sought on the struck object itself, not on the vehicle up its parents, so
        // a part without its own entity passes no damage on.
        if (auto* entity = target.GetComponent<HitEntity>()) {
            Hit(*entity, WeaponNameList::SuperKick, DamageType::Bullet, strike.vehicleDamage, Vector3::zero, Vector3::zero,
                strike);
        }
    }
    return vehicle != nullptr;
}

// Which kind of object the strike reached.
bool Struck(bool vehicle) {
    StruckEvent().Raise(vehicle);
    // Constant true lets StrikeObject report the strike and return its success in one statement.
    return true;
}

}  // namespace

// The order of the tests matters. A human or NPC part may carry a rigidbody too and must be caught
// before the general body case, and an object's own body goes before one up its parents.
bool StrikeObject(GameObject& target, const Strike& strike) {
    *strike.hitPosition = target.transform()->position();
    if (auto* human = target.GetComponent<Human>()) {
        StrikeHuman(*human, strike);
        return Struck(false);
    }
    if (auto* part = target.GetComponent<Enemy::BodyPartDamageReciever>()) {
        // A part that reroutes to any other kind of entity, or to none, falls through to the
        // rigidbody cases.
        if (auto* npc = dynamic_cast<Enemy::HumanoidStatusNPC*>(part->RerouteEntity.Get())) {
            StrikeNpc(*npc, strike);
            return Struck(false);
        }
    }
    if (auto* own = target.GetComponent<Rigidbody>()) {
        StrikeOwnBody(target, *own, strike);
        return Struck(false);
    }
    // The search starts at the parent because the target was just found to have no body of its
    // own.
    Transform* parent = target.transform()->parent();
    if (Rigidbody* body = parent ? parent->GetComponentInParent<Rigidbody>() : nullptr) {
        return Struck(StrikeParentBody(target, *body, strike));
    }
    if (auto* prop = target.GetComponent<PseudoDynamicObject>()) {
        // Must precede the ownRigidbody call, which looks for the body to push once the prop is
        // dynamic.
        prop->ReplaceOnDynamic(Vector3::zero, Vector3::zero);
        Sound(strike, TypeOfSound::KickObj);
        if (Rigidbody* body = prop->ownRigidbody()) PushBody(*body, strike.multipliers->PDO, target.transform()->position(), strike);
        return Struck(false);
    }
    // Nothing was struck, so the shared kick flag is cleared and no event is raised.
    SuperKick::isInKickState = false;
    return false;
}

Event<bool>& StruckEvent() {
    // Built on first use and shared by all callers, so subscribers need not care about the order
    // of static initialisation.
    static Event<bool> struck;
    return struck;
}

void PushBody(Rigidbody& r, float k, Vector3 targetPosition, const Strike& strike) {
    const Transform& striker = *strike.striker;
    const Vector3 along = strike.pushAway ? (targetPosition - strike.origin).normalized() : striker.forward();
    // Multiplying by the mass cancels it out of the acceleration, so light and heavy bodies fly
    // alike. With pushes of 700 and 250, mass 10 and k = 2, the force is 14000 along and 5000 up;
    // without IgnoreMass it is 1400 and 500.
    const Vector3 force = (along * strike.HorizontalPushForce + striker.up() * strike.VerticalPushForce) *
                          (strike.IgnoreMass ? r.mass() : 1.0f) * k;
    // Applied one unit above the origin rather than at the body's centre, so the push can also
    // turn the body.
    r.AddForceAtPosition(force, strike.origin + Vector3::up, ForceMode::Force);
    r.AddTorque(-striker.up().normalized(), ForceMode::Force);
}

}  // namespace Game::Character
