#include "vehicles/dummy_driver.h"

#include "combat/humanoid_status_npc.h"
#include "core/pool_manager.h"
#include "vehicles/drivable_vehicle.h"

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Vehicle {

void DummyDriver::Describe(TypeBuilder<DummyDriver>& t) {
    t.Field("DriverModel", &DummyDriver::DriverModel);
    t.Field("DriverNPC", &DummyDriver::DriverNPC);
}

void DummyDriver::InitDriver(DrivableVehicle* drivableVehicle) {
    if (!DriverModel || !drivableVehicle) return;
    const Transform* seat = drivableVehicle->transform();
    GameObject* model = PoolManager::Instance().GetFromPool(DriverModel.Get(), seat->position(), seat->rotation());
    model->transform()->SetParent(transform());
    initedDriverModel = model;
    localDrivableVehicle = drivableVehicle;
    driverOnVehicle = true;
    DriverDead = false;
    drivableVehicle->DummyDriver = this;
}

void DummyDriver::DropRagdoll(Character::CharacterController::HitEntity* disturber, Vector3 direction, bool canWakeUp,
                              bool, float) {
    if (!initedDriverModel || !driverOnVehicle) return;
    driverOnVehicle = false;
    if (DriverNPC) {
        const Transform* model = initedDriverModel->transform();
        GameObject* npc = PoolManager::Instance().GetFromPool(DriverNPC.Get(), model->position(), model->rotation());
        if (auto* status = npc->GetComponentInChildren<Enemy::HumanoidStatusNPC>()) {
            if (disturber) status->OnStatusAlarm(disturber);
            status->ReplaceOnRagdoll(canWakeUp, direction * DropForce);
        }
    }
    DeInitDriver();
    if (!PoolManager::Instance().ReturnToPool(gameObject())) gameObject()->SetActive(false);
}

void DummyDriver::DriverDie() { DriverDead = true; }

void DummyDriver::DeInitDriver() {
    if (initedDriverModel && !PoolManager::Instance().ReturnToPool(initedDriverModel.Get())) {
        initedDriverModel->SetActive(false);
    }
    initedDriverModel = nullptr;
    if (localDrivableVehicle && localDrivableVehicle->DummyDriver.Get() == this) localDrivableVehicle->DummyDriver = nullptr;
    localDrivableVehicle = nullptr;
}

}  // namespace Game::Vehicle

ENGINE_TYPE(Game::Vehicle::DummyDriver, engine::Behaviour)
