// The damage entity of a vehicle, on a child of it: the vehicle's health, smoke by damage level,
// fire when it is nearly destroyed, the repair offer for the hero's vehicle, and on death a pooled
// wreck and a pooled blast in its place. Shots that hit it look through it for a character behind.
#pragma once

#include "hero/hit_entity.h"
#include "ui/helpfull_ads_manager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Game::Vehicle {

class DrivableVehicle;

enum class SmokeState {
    None = 0,
    Low = 1,
    Medium = 2,
    Critical = 3,
};

struct Smoke {
    Vehicle::SmokeState SmokeState = Vehicle::SmokeState::None;
    engine::Ref<engine::GameObject> SmokeParticle;

    static void Describe(engine::TypeBuilder<Smoke>& t);
};

// The smoke of a health fraction: above 0.7 none, above 0.5 low, above 0.2 medium, above 0
// critical; nothing for 0 or less.
std::optional<SmokeState> SmokeStateFor(float healthFraction);

class VehicleStatus : public Character::CharacterController::HitEntity {
public:
    // Where the repair and heal offers go. The help-offer manager when it woke; a test puts its own.
    class HelpOffers {
    public:
        virtual ~HelpOffers() = default;
        // An offer made now would reach the player (no cool-down holds it back).
        virtual bool CanOffer() const = 0;
        virtual void Offer(HelpfullAdsType type, std::function<void(bool)> answer) = 0;
        // The manager's offers, or none without a manager.
        static HelpOffers* Current();
        // Replaces the manager's offers; none puts them back.
        static void Override(HelpOffers* offers);
    };

    // Force and torque scale of the wreck, and the push on the hero's ragdoll.
    static constexpr float DeadVelocity = 250000.0f;
    static constexpr float CorpseVelocityPower = 10.0f;
    // What a burning vehicle loses each BurnPeriod seconds.
    static constexpr float BurnDamage = 10.0f;
    static constexpr float BurnPeriod = 1.0f;

    bool IsArmored = false;
    std::vector<engine::Ref<engine::Collider>> AdditionalColliders;
    engine::Ref<engine::GameObject> DestroyReplace;
    engine::Vector3 DestroyOffset;
    engine::Ref<engine::Transform> SmokePoint;
    std::vector<Smoke> CarSmokes;
    engine::Ref<engine::GameObject> Explosion;
    float ReplacementDestroyTime = 5.0f;

    // The owning vehicle, found among the parents on first enable.
    DrivableVehicle* rootDrivableVehicle() const { return rootVehicle.Get(); }
    SmokeState CurrentSmokeState() const { return currentSmokeState; }
    engine::GameObject* CurrentSmoke() const { return currentSmoke.Get(); }
    engine::GameObject* DestroyedObject() const { return destroyedObject.Get(); }
    bool Burned() const { return burned; }

    // Health over its maximum, to one decimal.
    float HealthProcent() const;

    void Start() override;
    void OnEnable() override;
    void Initialization(bool setUpHealth) override;
    Character::CharacterController::HitEntity* GetVehicleDriver() const;
    void OnHit(Character::CharacterController::DamageType damageType, HitEntity* owner, float damage,
               engine::Vector3 hitPos, engine::Vector3 hitVector, float defenceReduction) override;
    void SpecifficEffect(engine::Vector3 hitPos) override;
    void OnDie() override;
    // notDie: the help was taken, the vehicle lives on.
    void OnDieAction(bool notDie);
    void Repair(float amount);
    void IgniteCar();
    void UpdateSmokeState();
    void SetCameraIgnoreCollision();
    void RemoveCameraIgnoreCollision();

    static void Describe(engine::TypeBuilder<VehicleStatus>& t);

private:
    // The hero drives this vehicle.
    bool IsHeroVehicle() const;
    // The hero drives it in the transformed robot form.
    bool HeroInRobotForm() const;
    void OfferRepair();
    // Drops any open offer: its late answer is ignored and the vehicle is mortal again.
    void CloseOffer();
    void WorsenRelations();
    void LeaveWreck();
    void DeInitOnExplosion();
    void ReturnSmoke();
    void HookPoolReturn();
    engine::Routine Burn();

    engine::Ref<DrivableVehicle> rootVehicle;
    engine::Ref<engine::GameObject> rootObject;
    SmokeState currentSmokeState = SmokeState::None;
    engine::Ref<engine::GameObject> destroyedObject;
    engine::Ref<engine::GameObject> currentSmoke;
    bool burned = false;
    engine::Coroutine burning;
    std::vector<engine::Ref<engine::Component>> ignoreCollisionsInstance;
    // Each offer carries the number it was opened under; an answer to an older one is ignored.
    std::uint32_t offerToken = 0;
    bool offerOpen = false;
};

}  // namespace Game::Vehicle
