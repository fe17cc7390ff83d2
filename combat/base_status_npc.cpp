#include "combat/base_status_npc.h"

#include "combat/driver_status.h"
#include "combat/pick_up_manager.h"
#include "core/game_manager.h"
#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

#include <cmath>
#include <exception>
#include <string>

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::Extras::EntityManager;
using Game::GlobalComponent::PoolManager;
using Game::PickUps::PickUpManager;

namespace Game::Enemy {

namespace {
// Seconds between two speed checks.
constexpr float kSlowUpdatePeriod = 1;
// A contact whose relative motion points this much along the NPC's forward comes from behind.
constexpr float kFromBehindDot = 0.2f;

bool PickupsInScene() {
    for (const SceneSingletonBase* place : SceneSingletons()) {
        if (place->name() == "PickUpManager") return place->held() != nullptr;
    }
    return false;
}
}  // namespace

void BaseStatusNPC::Awake() {
    HitEntity::Awake();
    if (bigDynamicLayerNumber == -1) bigDynamicLayerNumber = LayerMask::NameToLayer("BigDynamic");
    slowUpdateProc.emplace([this] { VelocityCheck(); }, kSlowUpdatePeriod);
    if (!BaseNPC) BaseNPC = GetComponent<Enemy::BaseNPC>();
    // Room for the controllers' hooks: the walker's, and the fighter's aggro, search and drop.
    OnHitEvent.Reserve(3);
    DiedEvent.Reserve(1);
}

void BaseStatusNPC::OnEnable() {
    lastPosition = transform()->position();
    checkSpeedTimer = CheckSpeedTime;
}

void BaseStatusNPC::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseStatusNPC::VelocityCheck() {
    const Vector3 position = transform()->position();
    const float distance = Vector3::Distance({lastPosition.x, 0, lastPosition.z}, {position.x, 0, position.z});
    const float elapsed = slowUpdateProc->DeltaTime();
    lastPosition = position;
    if (checkSpeedTimer > 0) {
        checkSpeedTimer -= elapsed;
        return;
    }
    if (elapsed > 0 && distance / elapsed > MinVelocityToFall) OnCollisionSpecific(nullptr);
}

void BaseStatusNPC::Init() { Initialization(true); }

void BaseStatusNPC::DeInit() {}

void BaseStatusNPC::OnCollisionEnter(const Collision& col) {
    if (col.contactCount == 0) return;
    const ContactPoint& contact = col.GetContact(0);
    // The engine's normal points from the other side into this body, so a closing hit is positive
    // and the normal is the way the blow pushes.
    float impact = Vector3::Dot(col.relativeVelocity, contact.normal);
    if (col.gameObject && col.gameObject->layer() == bigDynamicLayerNumber) impact *= OnBigDynamicCollisionForceCounter;
    if (Vector3::Dot(transform()->forward(), col.relativeVelocity.normalized()) > kFromBehindDot) {
        impact *= OnBackCollisionRelativeForceCouter;
    }
    const float strength = std::abs(impact);
    if (strength < OnCollisionKnockingTreshold) return;
    // The strength is the damage whichever way the normal points: a collision never heals.
    OnHit(DamageType::Collision, FindCollisionDriver(col), strength * OnCollisionDamageCounter, contact.point,
          contact.normal.normalized(), 0);
    // A lethal blow already laid the body down and sent the NPC back.
    if (!Dead) OnCollisionSpecific(&col);
}

BaseStatusNPC::HitEntity* BaseStatusNPC::FindCollisionDriver(const Collision& col) {
    const auto* status = col.gameObject ? col.gameObject->GetComponent<Vehicle::VehicleStatus>() : nullptr;
    const Vehicle::DrivableVehicle* vehicle = status ? status->rootDrivableVehicle() : nullptr;
    return vehicle ? vehicle->CurrentDriver.Get() : nullptr;
}

void BaseStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                          float defenceReduction) {
    if (owner) EntityManager::Instance().OverallAlarm(owner, this, transform()->position(), AlarmShoutRange);
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnStatusAlarm(HitEntity* disturber) {
    if (BaseNPC) BaseNPC->OnAlarm(disturber);
}

void BaseStatusNPC::DropPickup() {
    if (!PickupsInScene()) return;
    PickUpManager& pickups = PickUpManager::Instance();
    const Vector3 at = transform()->position() + transform()->right();
    const HitEntity* hero = EntityManager::Instance().Player();
    if (hero && hero->Health.Current <= MinPlayerHealthProcentForHealthPack * hero->Health.Max) {
        pickups.GenerateHealthPackOnPoint(at, PickUpManager::HealthPackType::Random);
        return;
    }
    const Managers::GameManager* game = Managers::GameManager::Instance();
    const bool transformersGame = game && game->IsTransformersGame;
    if (isTransformer && transformersGame) {
        pickups.GenerateEnergyOnPoint(at);
    } else if (!transformersGame) {
        pickups.GenerateMoneyOnPoint(at);
    }
}

void BaseStatusNPC::OnDie() {
    if (Dead) return;
    HitEntity::OnDie();
    // A drop that fails (a template the scene lacks) is reported; the dead NPC still goes back.
    try {
        DropPickup();
    } catch (const std::exception& error) {
        Debug::LogError(gameObject()->name() + ": " + error.what(), this);
    }
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(BaseNPC ? BaseNPC->gameObject() : gameObject());
}

}  // namespace Game::Enemy
