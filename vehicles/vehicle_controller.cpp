/*
 * Attaches a driving controller to a vehicle, runs its physics step and lets go again. Init stores
 * the references that FixedUpdate and DeInit work from, and has to run before the step has a
 * vehicle to check. FixedUpdate then chooses between drowning and a running engine, through
 * virtual calls that a vehicle kind can replace. DeInit stops the sound, clears the vehicle
 * references and gives the model copy back.
 */
#include "vehicles/vehicle_controller.h"

#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "core/pool_manager.h"
#include "core/radio_manager.h"
#include "hero/player.h"
#include "hero/water_sensor.h"
#include "input/controls.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_model.h"
#include "vehicles/vehicle_sound.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Vehicle {

// The body, vehicle and model references are not registered, since Init fills them in at run time.
void VehicleController::Describe(TypeBuilder<VehicleController>& t) {
    t.Field("CameraModeType", &VehicleController::CameraModeType);
    t.Field("ConfigName", &VehicleController::ConfigName);
    t.Field("VehicleType", &VehicleController::VehicleType);
    t.Field("EngineAudioSource", &VehicleController::EngineAudioSource);
    t.Field("BrakeAudioSource", &VehicleController::BrakeAudioSource);
}

// A null vehicle leaves the controller untouched and uninitialised.
void VehicleController::Init(Vehicle::DrivableVehicle* drivableVehicle) {
    if (!drivableVehicle) return;
    if (drivableVehicle->VehicleSpecificPrefab) {
        GameObject* copy = PoolManager::Instance().GetFromPool(drivableVehicle->VehicleSpecificPrefab.Get());
        if (copy) {
            copy->transform()->SetParent(transform());
            copy->transform()->SetLocalPosition(Vector3::zero);
            copy->transform()->SetLocalRotation(Quaternion::identity);
            // DeInit finds the pooled copy again through this reference.
            VehicleSpecific = copy->GetComponent<Vehicle::VehicleSpecific>();
        }
    }
    MainRigidbody = drivableVehicle->MainRigidbody();
    // Read before ApplyCenterOfMass below, so that it keeps the value the body had on attaching.
    primordialCenterOfMass = MainRigidbody ? MainRigidbody->centerOfMass() : Vector3::zero;
    DrivableVehicle = drivableVehicle;
    Controls::SetControlsByVehicle(GetVehicleType());
    SetCameraFollowTarget(drivableVehicle);
    player = drivableVehicle->Driver;
    drivableVehicle->ApplyCenterOfMass(drivableVehicle->VehiclePoints.CenterOfMass.Get());
    // The engine clip comes from the vehicle's sounds, the same source that is tested here.
    const VehicleSound* sounds = drivableVehicle->SoundsPrefab ? drivableVehicle->SoundsPrefab->GetComponent<VehicleSound>() : nullptr;
    // Each link of the chain may be missing; the source then keeps its clip and is not started.
    if (EngineAudioSource && sounds && !sounds->EngineSounds.empty() && sounds->EngineSounds.front()) {
        EngineAudioSource->SetClip(sounds->EngineSounds.front().Get());
        EngineAudioSource->Play();
    }
    isInitialized = true;
}

// The target is set even when the wanted mode does not exist; the mode and its configuration are
// then left as they were. The current mode is fetched after the switch, so ConfigName goes to the
// new one.
void VehicleController::SetCameraFollowTarget(Vehicle::DrivableVehicle* drivableVehicle) {
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras || !drivableVehicle) return;
    cameras->SetCameraTarget(drivableVehicle->transform());
    if (!cameras->FindCameraModeByType(CameraModeType)) return;
    cameras->SetMode(CameraModeType);
    if (CameraMode* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode(ConfigName);
}

// The callback runs last, so it finds the controller already without vehicle, body and model.
void VehicleController::DeInit(Callback callbackAfterDeInit) {
    isInitialized = false;
    if (EngineAudioSource) {
        EngineAudioSource->Stop();
        EngineAudioSource->SetClip(nullptr);
    }
    MainRigidbody = nullptr;
    DrivableVehicle = nullptr;
    if (VehicleSpecific) {
        // The object is taken before the reference is cleared, as it could not be reached
        // afterwards.
        GameObject* copy = VehicleSpecific->gameObject();
        VehicleSpecific = nullptr;
        PoolManager::Instance().ReturnOrDeactivate(copy);
    }
    if (callbackAfterDeInit) callbackAfterDeInit();
}

// The engine state is set anew in each step. On dry ground a DisableEngine made elsewhere
// therefore lasts only until the next step, unless a kind overrides EnableEngine.
void VehicleController::FixedUpdate() {
    if (player) {
        player->stats.stamina.DoFixedUpdate();
        player->Health.DoFixedUpdate();
    }
    const Vehicle::DrivableVehicle* vehicle = DrivableVehicle.Get();
    if (vehicle && vehicle->WaterSensor && vehicle->WaterSensor->InWater() && vehicle->DeepInWater) {
        Drowning();
        if (player) {
            if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
        }
    } else {
        EnableEngine();
    }
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::VehicleController, engine::Behaviour)
