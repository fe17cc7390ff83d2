// What a vehicle model brings beyond its body: its name, its extent, its driver poses and its
// driving forces. A separate pooled template; copies ride on the vehicle while it is driven or
// while a door animation plays.
#pragma once

#include "core/enum_names.h"
#include "platform/engine.h"
#include "platform/math.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Game::Vehicle {

class DrivableVehicle;

// The model names quest tasks and achievements know vehicles by.
enum class VehicleList : std::int32_t {
    None = 0, F80Guard = 1, Pregunta = 2, Alpine = 3, SteelSnake = 4, ZBird = 5, Arancione = 6, SkyRay = 7,
    Cervo = 8, Bike = 9, MamasCar = 10, Jeep = 11, Van = 12, Universal = 13, Ambulance = 14, Police = 15,
    Helicopter = 16, MotoCrosser = 17, ShadowFighter = 18, RateSpacer = 19, Avalanche = 20, Longcarr = 21,
    Hammster = 22, Taxi = 23, Bigfoot = 24, Spider = 25, Steam = 26, Skull = 27, NimbusOver9K = 28,
    HoneyBadger = 29, Tesla = 30, MisterSmall = 31,
};

class VehicleSpecific : public engine::Behaviour {
public:
    VehicleList Name = VehicleList::None;
    engine::Ref<engine::Transform> Skeleton;
    engine::Ref<engine::Transform> SkeletonDead;
    engine::Ref<engine::Transform> PlayerOnlySkeleton;
    engine::Ref<engine::Transform> PlayerOnlyDeadSkeleton;
    engine::Vector3 DriverStatusPosition;
    engine::Vector3 DriverStatusRotation;
    engine::Vector3 PlayerDriverStatusPosition;
    engine::Vector3 PlayerDriverStatusRotation;
    // Metres.
    float MaxLength = 3.0f;
    static constexpr float DefaultMaxHeight = 2.0f;
    float MaxHeight = DefaultMaxHeight;
    float MaxWidth = 2.5f;
    bool HasRadio = true;
    float forceGetOutAnimationLength = 3.0f;
    int PullForce = 300000;
    int EngineTorque = 10000;
    int RotateForce = 10000;
    float BrakeTorque = 50.0f;
    int SteerMaxAngle = 60;
    engine::Vector3 ArrowPosOffset;

    // The model template of the vehicle, or none.
    static VehicleSpecific* Of(const DrivableVehicle& vehicle);
    // The vehicle's model has a radio.
    static bool HasRadioOf(const DrivableVehicle& vehicle) {
        const VehicleSpecific* model = Of(vehicle);
        return model && model->HasRadio;
    }

    engine::Transform* PlayerSkeleton() const { return PlayerOnlySkeleton ? PlayerOnlySkeleton.Get() : Skeleton.Get(); }
    engine::Transform* PlayerDeadSkeleton() const {
        return PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.Get() : SkeletonDead.Get();
    }

    static void Describe(engine::TypeBuilder<VehicleSpecific>& t);
};

}  // namespace Game::Vehicle

// Model names travel in the quest file by name.
template <>
struct Game::GlobalComponent::EnumNames<Game::Vehicle::VehicleList> {
    using V = Game::Vehicle::VehicleList;
    static constexpr std::string_view typeName = "Game.Vehicle.VehicleList";
    static constexpr std::array<std::pair<V, std::string_view>, 32> values{{
        {V::None, "None"}, {V::F80Guard, "F80Guard"}, {V::Pregunta, "Pregunta"}, {V::Alpine, "Alpine"},
        {V::SteelSnake, "SteelSnake"}, {V::ZBird, "ZBird"}, {V::Arancione, "Arancione"}, {V::SkyRay, "SkyRay"},
        {V::Cervo, "Cervo"}, {V::Bike, "Bike"}, {V::MamasCar, "MamasCar"}, {V::Jeep, "Jeep"}, {V::Van, "Van"},
        {V::Universal, "Universal"}, {V::Ambulance, "Ambulance"}, {V::Police, "Police"},
        {V::Helicopter, "Helicopter"}, {V::MotoCrosser, "MotoCrosser"}, {V::ShadowFighter, "ShadowFighter"},
        {V::RateSpacer, "RateSpacer"}, {V::Avalanche, "Avalanche"}, {V::Longcarr, "Longcarr"},
        {V::Hammster, "Hammster"}, {V::Taxi, "Taxi"}, {V::Bigfoot, "Bigfoot"}, {V::Spider, "Spider"},
        {V::Steam, "Steam"}, {V::Skull, "Skull"}, {V::NimbusOver9K, "NimbusOver9K"},
        {V::HoneyBadger, "HoneyBadger"}, {V::Tesla, "Tesla"}, {V::MisterSmall, "MisterSmall"},
    }};
};
