/*
 * Turns hits on a vehicle into smoke, fire, help offers and finally a wreck. OnHit passes the
 * damage to the base class, then picks the smoke level from the rounded health; at the critical
 * level IgniteCar disables the engine and starts a coroutine that feeds more damage back through
 * OnHit. Death runs from OnDie through OnDieAction to the wreck, the blast and the vehicle's
 * teardown. These paths share the burning, offer and immortality state, which a hook set up on
 * enable resets before the root object returns to its pool.
 */
#include "vehicles/vehicle_status.h"

#include "camera/collision_markers.h"
#include "combat/driver_status.h"
#include "combat/explosion.h"
#include "combat/sparks_hit_effect.h"
#include "core/pool_manager.h"
#include "hero/entity_manager.h"
#include "hero/factions_manager.h"
#include "hero/player.h"
#include "platform/render.h"
#include "vehicles/car_model.h"
#include "vehicles/destroyed_car.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Player;
using Game::GlobalComponent::PoolManager;

namespace Game::Vehicle {

namespace {

struct SmokeRate {
    float above;
    SmokeState state;
};
// Rows must run from the highest bound down, because SmokeStateFor takes the first one strictly
// below the fraction. Health of 72 out of 100 rounds to 0.7, fails the first row and gives Low; 76
// rounds to 0.8 and gives None.
constexpr std::array<SmokeRate, 4> SmokeRates{{
    {0.7f, SmokeState::None},
    {0.5f, SmokeState::Low},
    {0.2f, SmokeState::Medium},
    {0.0f, SmokeState::Critical},
}};

// One decimal, halves to even: 0.75 is 0.8 and 0.25 is 0.2.
float RoundToTenth(float value) { return static_cast<float>(std::nearbyint(static_cast<double>(value) * 10.0) / 10.0); }

// The help-offer manager behind the offers.
class ManagerOffers final : public VehicleStatus::HelpOffers {
public:
    bool CanOffer() const override {
        const HelpfullAdsManager* manager = HelpfullAdsManager::Instance();
        return manager && manager->IsReady();
    }
    void Offer(HelpfullAdsType type, std::function<void(bool)> answer) override {
        // Without a manager the answer is dropped, not called with false.
        if (HelpfullAdsManager* manager = HelpfullAdsManager::Instance()) manager->OfferAssistance(type, std::move(answer));
    }
};

VehicleStatus::HelpOffers* overriddenOffers = nullptr;

// Smoke switches in play: its particle systems are listed into room made at start.
std::vector<ParticleSystem*> smokeSystems = [] {
    std::vector<ParticleSystem*> systems;
    systems.reserve(16);
    return systems;
}();

// Refills the one shared list, so the pointers in it count only until the next call.
void PlayAll(GameObject* object, bool play) {
    smokeSystems.clear();
    object->GetComponentsInChildren(smokeSystems, true);
    for (ParticleSystem* particles : smokeSystems) {
        if (play) {
            particles->Play();
        } else {
            particles->Stop();
        }
    }
}

}  // namespace

std::optional<SmokeState> SmokeStateFor(float healthFraction) {
    for (const SmokeRate& rate : SmokeRates) {
        if (healthFraction > rate.above) return rate.state;
    }
    return std::nullopt;
}

void Smoke::Describe(TypeBuilder<Smoke>& t) {
    t.Field("SmokeState", &Smoke::SmokeState);
    t.Field("SmokeParticle", &Smoke::SmokeParticle);
}

// An override wins over the manager. The wrapper holds no manager pointer but looks the instance
// up at each use.
VehicleStatus::HelpOffers* VehicleStatus::HelpOffers::Current() {
    if (overriddenOffers) return overriddenOffers;
    if (!HelpfullAdsManager::HasInstance()) return nullptr;
    static ManagerOffers manager;
    return &manager;
}

void VehicleStatus::HelpOffers::Override(HelpOffers* offers) { overriddenOffers = offers; }

// A maximum of zero gives 0 instead of a division. Rounding shifts the smoke bounds: 25 of 100
// becomes 0.2, which is already Critical, and 4 of 100 becomes 0, which has no smoke state at all.
float VehicleStatus::HealthProcent() const {
    return Health.Max > 0 ? RoundToTenth(Health.Current / Health.Max) : 0.0f;
}

void VehicleStatus::Start() { Initialization(false); }

void VehicleStatus::Initialization(bool setUpHealth) {
    HitEntity::Initialization(setUpHealth);
    if (!MainCollider) MainCollider = GetComponent<Collider>();
    if (setUpHealth) UpdateSmokeState();
}

void VehicleStatus::OnEnable() {
    HitEntity::OnEnable();
    // A vehicle found earlier ends the method here, so enabling the object again does not add the
    // pool hook a second time.
    if (rootVehicle) return;
    rootVehicle = GetComponentInParent<DrivableVehicle>();
    if (!rootVehicle) return;
    rootObject = rootVehicle->gameObject();
    HookPoolReturn();
}

// Makes the vehicle fit for its next use from the pool. The offer is closed first, so a late
// answer cannot kill the reused vehicle, and the smoke is updated after Health.Setup because it is
// chosen from the health.
void VehicleStatus::HookPoolReturn() {
    Ref<VehicleStatus> self(this);
    PoolManager::Instance().AddBeforeReturnEvent(rootObject.Get(), {Ref<Object>(this), "vehicleStatus.reset", [self](GameObject*) {
                                                                        if (!self) return;
                                                                        self->CloseOffer();
                                                                        if (self->burning) self->StopCoroutine(self->burning);
                                                                        self->burning = {};
                                                                        self->burned = false;
                                                                        self->Dead = false;
                                                                        self->Health.Setup();
                                                                        Character::Extras::EntityManager::Instance().Register(self.Get());
                                                                        self->UpdateSmokeState();
                                                                    }});
}

HitEntity* VehicleStatus::GetVehicleDriver() const {
    return rootVehicle ? rootVehicle->CurrentDriver.Get() : nullptr;
}

bool VehicleStatus::IsHeroVehicle() const { return rootVehicle && rootVehicle->Driver; }

bool VehicleStatus::HeroInRobotForm() const {
    return rootVehicle && rootVehicle->Driver && rootVehicle->Driver->IsTransformer;
}

void VehicleStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, Vector3 hitPos, Vector3 hitVector,
                          float defenceReduction) {
    // Estimates the health after this hit, before defence. The floor of 0.1 keeps a deadly hit in
    // the Critical range, where 0 or less would give no state: 30 of 100 minus 40 gives -0.1,
    // which is raised to 0.1.
    const float predicted = std::max(RoundToTenth((Health.Current - damage) / Health.Max), 0.1f);
    const bool critical = SmokeStateFor(predicted) == SmokeState::Critical;
    if (IsHeroVehicle()) {
        const bool robot = HeroInRobotForm();
        // The offer must precede the base call, since it sets Immortal and so has to be in place
        // when this hit is applied.
        if (!robot && critical && !Dead) OfferRepair();
        HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
        // In robot form a hit changes neither smoke nor fire; the help for that form is offered in
        // OnDie instead.
        if (robot) return;
        UpdateSmokeState();
        if (currentSmokeState == SmokeState::Critical) IgniteCar();
        return;
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    UpdateSmokeState();
    if (currentSmokeState == SmokeState::Critical) IgniteCar();
    // Reached only for vehicles the hero does not drive. Burn passes a null owner, so fire damage
    // never counts as the player's attack.
    if (dynamic_cast<Player*>(owner)) WorsenRelations();
}

void VehicleStatus::OfferRepair() {
    HelpOffers* offers = HelpOffers::Current();
    // Only an offer that reaches the player shields the vehicle; one held back by the cool-down
    // leaves the hit to apply as usual.
    if (offerOpen || !offers || !offers->CanOffer()) return;
    // The flag, immortality and token are set before Offer, so that an answer given during that
    // call already finds them valid.
    offerOpen = true;
    Immortal = true;
    const std::uint32_t token = ++offerToken;
    Ref<VehicleStatus> self(this);
    offers->Offer(HelpfullAdsType::VehicleRepair, [self, token](bool accepted) {
        // Closing also advances the token. The first offer carries 1 and closing makes it 2; a
        // second offer then carries 3, so a late answer with 1 is ignored although an offer is
        // open again.
        if (!self || !self->offerOpen || self->offerToken != token) return;
        self->CloseOffer();
        // A refusal kills the vehicle at once. CloseOffer has run by then, so OnDie no longer
        // meets an immortal vehicle.
        if (!accepted) self->OnDie();
    });
}

void VehicleStatus::CloseOffer() {
    offerOpen = false;
    ++offerToken;
    Immortal = false;
}

void VehicleStatus::WorsenRelations() {
    HitEntity* driver = GetVehicleDriver();
    if (driver && Character::CharacterController::FactionsManager::HasInstance()) Character::CharacterController::FactionsManager::Instance().PlayerAttackHuman(driver);
}

void VehicleStatus::SpecifficEffect(Vector3 hitPos) {
    if (::SparksHitEffect* sparks = ::SparksHitEffect::Instance()) sparks->Emit(hitPos);
}

// Any amount puts out a fire and gives the engine back, even if the smoke level stays Critical; a
// later hit at that level can ignite the vehicle again.
void VehicleStatus::Repair(float amount) {
    Health.Change(amount);
    UpdateSmokeState();
    if (!burned) return;
    if (rootVehicle) {
        if (VehicleController* controller = rootVehicle->GetComponentInChildren<VehicleController>()) controller->EnableEngine();
    }
    if (burning) StopCoroutine(burning);
    burning = {};
    burned = false;
}

void VehicleStatus::UpdateSmokeState() {
    // Without a smoke point the level stays None, so OnHit never ignites such a vehicle.
    if (!SmokePoint) return;
    const std::optional<SmokeState> state = SmokeStateFor(HealthProcent());
    // With no state for a rounded health of 0, the last smoke stays. An unchanged level returns
    // too, so hits within one level do not restart the particles.
    if (!state || *state == currentSmokeState) return;
    // The level is recorded before a matching effect is sought, because OnHit bases the fire on it
    // even when CarSmokes has no entry for it.
    currentSmokeState = *state;
    ReturnSmoke();
    const auto entry = std::find_if(CarSmokes.begin(), CarSmokes.end(),
                                    [&](const Smoke& smoke) { return smoke.SmokeState == currentSmokeState; });
    if (entry == CarSmokes.end() || !entry->SmokeParticle) return;
    GameObject* copy = PoolManager::Instance().GetFromPool(entry->SmokeParticle.Get());
    if (!copy) return;
    copy->transform()->SetParent(SmokePoint.Get());
    copy->transform()->SetLocalPosition(Vector3::zero);
    copy->transform()->SetLocalRotation(Quaternion::identity);
    PlayAll(copy, true);
    currentSmoke = copy;
}

void VehicleStatus::ReturnSmoke() {
    GameObject* smoke = currentSmoke.Get();
    currentSmoke = nullptr;
    if (!smoke) return;
    PlayAll(smoke, false);
    PoolManager::Instance().ReturnOrDeactivate(smoke);
}

void VehicleStatus::IgniteCar() {
    // The burned flag stays set while the fire lasts, so the hits dealt by Burn come back here
    // without starting a second coroutine.
    if (!gameObject()->activeInHierarchy() || burned) return;
    burned = true;
    if (rootVehicle) {
        if (VehicleController* controller = rootVehicle->GetComponentInChildren<VehicleController>()) controller->DisableEngine();
    }
    burning = StartCoroutine(Burn());
}

Routine VehicleStatus::Burn() {
    while (!Dead) {
        co_await WaitForSeconds(BurnPeriod);
        // A repair or a death may have come during the wait, so both flags are tested again before
        // the damage.
        if (!burned || Dead) break;
        OnHit(DamageType::Instant, nullptr, BurnDamage, transform()->position(), transform()->up(), 0);
    }
    burning = {};
}

void VehicleStatus::OnDie() {
    HelpOffers* offers = HelpOffers::Current();
    // The hero in robot form is asked first, and death waits for the answer. In other cases the
    // vehicle dies straight away.
    if (IsHeroVehicle() && offers && HeroInRobotForm()) {
        Ref<VehicleStatus> self(this);
        offers->Offer(HelpfullAdsType::Heal, [self](bool notDie) {
            if (self) self->OnDieAction(notDie);
        });
        return;
    }
    OnDieAction(false);
}

void VehicleStatus::OnDieAction(bool notDie) {
    // The Dead test matters for the delayed answer: the vehicle may have died while the offer was
    // open.
    if (notDie || Dead) return;
    HitEntity* owner = LastHitOwner.Get();
    if (HitEntity* driver = GetVehicleDriver()) {
        // The driver takes over the vehicle's last attacker, so the driver's death is put down to
        // whoever destroyed the vehicle.
        driver->LastHitOwner = owner;
        if (dynamic_cast<Player*>(owner) && Character::CharacterController::FactionsManager::HasInstance()) {
            Character::CharacterController::FactionsManager::Instance().CommitedACrime();
        }
        driver->Die(owner);
    }
    HitEntity::OnDie();
    if (!DestroyReplace || !Explosion || !rootVehicle) return;
    // The wreck comes first, as it takes its position and rotation from the root object, which the
    // next call gives up.
    LeaveWreck();
    DeInitOnExplosion();
}

void VehicleStatus::LeaveWreck() {
    PoolManager& pools = PoolManager::Instance();
    const Transform* vehicle = rootObject->transform();
    GameObject* wreck = pools.GetFromPool(DestroyReplace.Get(), vehicle->position() + DestroyOffset, vehicle->rotation());
    destroyedObject = wreck;
    if (wreck) {
        if (Rigidbody* body = wreck->GetComponent<Rigidbody>()) {
            body->AddForce(Vector3::up * DeadVelocity);
            body->AddForce(LastHitVector * LastDamage);
            body->AddTorque(Vector3(Random::Range(-DeadVelocity, DeadVelocity), Random::Range(-DeadVelocity, DeadVelocity),
                                    Random::Range(-DeadVelocity, DeadVelocity)));
        }
        if (DestroyedCar* car = wreck->GetComponent<DestroyedCar>()) {
            // A wreck with this component handles its own delayed removal; others go back through
            // the pool's timer.
            car->Init();
            car->DeInitWithDelay(ReplacementDestroyTime);
        } else {
            pools.ReturnToPoolWithDelay(wreck, ReplacementDestroyTime);
        }
    }
    if (GameObject* blast = pools.GetFromPool(Explosion.Get(), vehicle->position(), Quaternion::identity)) {
        if (auto* explosion = blast->GetComponent<Effects::Explosion>()) {
            const std::array<GameObject*, 2> ignored{gameObject(), wreck};
            // The blast ignores this entity and the wreck. The span shrinks to one entry when the
            // pool gave no wreck, so no null is passed on.
            explosion->Init(LastHitOwner.Get(), std::span<GameObject* const>(ignored.data(), wreck ? 2 : 1));
        }
    }
}

void VehicleStatus::DeInitOnExplosion() {
    DrivableVehicle* vehicle = rootVehicle.Get();
    GameObject* root = rootObject.Get();
    // The hero is looked up before GetOut and DeInit, while still expected among the root's
    // children.
    Player* hero = root->GetComponentInChildren<Player>();
    // The door animation would outlive the vehicle's return: the controller is released at once.
    vehicle->AnimateGetInOut = false;
    vehicle->GetOut();
    vehicle->DeInit();
    PoolManager& pools = PoolManager::Instance();
    if (CarSpecific* specific = root->GetComponentInChildren<CarSpecific>()) {
        pools.ReturnOrDeactivate(specific->gameObject());
    }
    // The smoke hangs under the vehicle's smoke point, so it is handed back before the root object
    // leaves play.
    ReturnSmoke();
    if (hero) {
        Transform* body = hero->transform();
        const Vector3 right = root->transform()->right();
        // Detached so that the hero does not vanish with the root object, then set one unit to its
        // left: a root at (10, 0, 5) with right (1, 0, 0) puts the hero at (9, 0, 5).
        body->SetParent(nullptr);
        body->SetPosition(root->transform()->position() - right);
        hero->Die();
        if (!hero->IsTransformer) {
            if (GameObject* ragdoll = hero->CurrentRagdoll()) {
                for (Rigidbody* part : ragdoll->GetComponentsInChildren<Rigidbody>()) part->AddForce(-right * CorpseVelocityPower);
            }
        }
    }
    // If the vehicle does not report its own removal, the root is at least hidden.
    if (!vehicle->DestroyVehicle()) root->SetActive(false);
}

void VehicleStatus::SetCameraIgnoreCollision() {
    ignoreCollisionsInstance.push_back(gameObject()->AddComponent<IgnoreCollision>());
    for (const Ref<Collider>& collider : AdditionalColliders) {
        if (collider) ignoreCollisionsInstance.push_back(collider->gameObject()->AddComponent<IgnoreCollision>());
    }
    // The hook needs the root object found in OnEnable. It takes the markers off before pooling,
    // so they do not pile up on a reused vehicle.
    if (!rootObject) return;
    Ref<VehicleStatus> self(this);
    PoolManager::Instance().AddBeforeReturnEvent(rootObject.Get(), {Ref<Object>(this), "vehicleStatus.ignoreCollision",
                                                                    [self](GameObject*) {
                                                                        if (self) self->RemoveCameraIgnoreCollision();
                                                                    }});
}

void VehicleStatus::RemoveCameraIgnoreCollision() {
    for (const Ref<Component>& marker : ignoreCollisionsInstance) {
        if (marker) engine::Destroy(marker.Get());
    }
    ignoreCollisionsInstance.clear();
}

void VehicleStatus::Describe(TypeBuilder<VehicleStatus>& t) {
    t.Field("IsArmored", &VehicleStatus::IsArmored);
    t.Field("AdditionalColliders", &VehicleStatus::AdditionalColliders);
    t.Field("DestroyReplace", &VehicleStatus::DestroyReplace);
    t.Field("DestroyOffset", &VehicleStatus::DestroyOffset);
    t.Field("SmokePoint", &VehicleStatus::SmokePoint);
    t.Field("CarSmokes", &VehicleStatus::CarSmokes);
    t.Field("Explosion", &VehicleStatus::Explosion);
    t.Field("ReplacementDestroyTime", &VehicleStatus::ReplacementDestroyTime);
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::VehicleStatus, Game::Character::CharacterController::HitEntity)
