/*
 * Registers the fields of the vehicle model and sound components under fixed names, and holds two
 * small helpers that link a model to its vehicle. One reads the model from the vehicle's template,
 * the other hands the body renderers over for colouring.
 */
#include "vehicles/car_model.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_sound.h"

using namespace engine;

namespace Game::Vehicle {

// DefaultMaxHeight is not listed because it is a compile-time constant; MaxHeight merely starts
// from it.
void VehicleSpecific::Describe(TypeBuilder<VehicleSpecific>& t) {
    t.Field("Name", &VehicleSpecific::Name);
    t.Field("Skeleton", &VehicleSpecific::Skeleton);
    t.Field("SkeletonDead", &VehicleSpecific::SkeletonDead);
    t.Field("PlayerOnlySkeleton", &VehicleSpecific::PlayerOnlySkeleton);
    t.Field("PlayerOnlyDeadSkeleton", &VehicleSpecific::PlayerOnlyDeadSkeleton);
    t.Field("DriverStatusPosition", &VehicleSpecific::DriverStatusPosition);
    t.Field("DriverStatusRotation", &VehicleSpecific::DriverStatusRotation);
    t.Field("PlayerDriverStatusPosition", &VehicleSpecific::PlayerDriverStatusPosition);
    t.Field("PlayerDriverStatusRotation", &VehicleSpecific::PlayerDriverStatusRotation);
    t.Field("MaxLength", &VehicleSpecific::MaxLength);
    t.Field("MaxHeight", &VehicleSpecific::MaxHeight);
    t.Field("MaxWidth", &VehicleSpecific::MaxWidth);
    t.Field("HasRadio", &VehicleSpecific::HasRadio);
    t.Field("forceGetOutAnimationLength", &VehicleSpecific::forceGetOutAnimationLength);
    t.Field("PullForce", &VehicleSpecific::PullForce);
    t.Field("EngineTorque", &VehicleSpecific::EngineTorque);
    t.Field("RotateForce", &VehicleSpecific::RotateForce);
    t.Field("BrakeTorque", &VehicleSpecific::BrakeTorque);
    t.Field("SteerMaxAngle", &VehicleSpecific::SteerMaxAngle);
    t.Field("ArrowPosOffset", &VehicleSpecific::ArrowPosOffset);
}

// Reads the template and not a copy riding on the vehicle, so it also works for vehicles nobody
// drives, such as the templates measured by the traffic spawner. Callers must expect null.
VehicleSpecific* VehicleSpecific::Of(const DrivableVehicle& vehicle) {
    return vehicle.VehicleSpecificPrefab ? vehicle.VehicleSpecificPrefab->GetComponent<VehicleSpecific>() : nullptr;
}

// Lists only what a car adds; the common fields are described by VehicleSpecific, named as the
// base in the registration below.
void CarSpecific::Describe(TypeBuilder<CarSpecific>& t) {
    t.Field("CarAnimator", &CarSpecific::CarAnimator);
    t.Field("GetOutAnimationTime", &CarSpecific::GetOutAnimationTime);
    t.Field("PitchOffset", &CarSpecific::PitchOffset);
    t.Field("Taillights", &CarSpecific::Taillights);
    t.Field("GearShiftSound", &CarSpecific::GearShiftSound);
    t.Field("EngineSounds", &CarSpecific::EngineSounds);
    t.Field("BrakeSound", &CarSpecific::BrakeSound);
    t.Field("BodyRenderers", &CarSpecific::BodyRenderers);
}

// A model without body renderers leaves the vehicle's colour alone.
void CarSpecific::ColourFor(DrivableVehicle& vehicle) {
    if (!BodyRenderers.empty()) vehicle.ChangeBodyColor(BodyRenderers);
}

// VehicleController::Init plays the first entry of this EngineSounds list, not of the one in
// CarSpecific.
void VehicleSound::Describe(TypeBuilder<VehicleSound>& t) {
    t.Field("GearShiftSound", &VehicleSound::GearShiftSound);
    t.Field("EngineSounds", &VehicleSound::EngineSounds);
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::VehicleSpecific, engine::Behaviour)
ENGINE_TYPE(Game::Vehicle::CarSpecific, Game::Vehicle::VehicleSpecific)
ENGINE_TYPE(Game::Vehicle::VehicleSound, engine::Behaviour)
