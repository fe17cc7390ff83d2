/*
 * Carries a vehicle from its first wake through driving to its return to the pool. Awake caches
 * the wheels and the source box, Init readies status, mass and colour, Drive attaches a pooled
 * controller, and GetOut releases it through a callback, so controller and oldController together
 * hold the state of a handover. DeInit ends both at once. Meanwhile FixedUpdate and the CheckWater
 * routine share waterDepth and DeepInWater to drown whoever is seated, and OnCollisionEnter turns
 * the speed along the contact normal into sound, sparks and damage.
 */
#include "vehicles/drivable_vehicle.h"

#include "combat/driver_status.h"
#include "core/game_manager.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "hero/water_sensor.h"
#include "quests/game_event_manager.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/traffic_driver.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_model.h"
#include "vehicles/vehicle_source.h"
#include "vehicles/vehicle_status.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Faction;
using Game::Character::Stats::StatsList;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::SectorManager;
using Game::GlobalComponent::TypeOfSound;

namespace Game::Vehicle {

namespace {

// Layer numbers looked up by name on the first wake of any vehicle.
struct VehicleLayers {
    // -1 marks a layer not yet looked up; the collision code compares these numbers with the layer
    // of what was hit.
    int character = -1, smallDynamic = -1, bigDynamic = -1, terrain = -1, complexStatic = -1, simpleStatic = -1,
        defaultLayer = -1;
};
// The set is filled in one go, with terrain standing for all of it: once terrain is no longer -1,
// no name is looked up again.
VehicleLayers& Layers() {
    static VehicleLayers layers;
    if (layers.terrain == -1) {
        layers.character = LayerMask::NameToLayer("Character");
        layers.smallDynamic = LayerMask::NameToLayer("SmallDynamic");
        layers.defaultLayer = LayerMask::NameToLayer("Default");
        layers.bigDynamic = LayerMask::NameToLayer("BigDynamic");
        layers.terrain = LayerMask::NameToLayer("Terrain");
        layers.complexStatic = LayerMask::NameToLayer("ComplexStaticObject");
        layers.simpleStatic = LayerMask::NameToLayer("SimpleStaticObject");
    }
    return layers;
}

// Impact speeds of the sounds: a hard knock, and the strong crash.
constexpr float KnockSpeed = 7.0f;
constexpr float StrongHitSpeed = 30.0f;
constexpr float SmallKnockSpeed = 2.0f;
// A small body lighter than this sounds like a person.
constexpr float LightBodyMass = 5.0f;

// The strong crash starts at exactly 30: a speed of 29.9 gives the sound passed in, 30 gives
// StrongCarHit.
TypeOfSound HitOrStrong(float v, TypeOfSound hit) { return v < StrongHitSpeed ? hit : TypeOfSound::StrongCarHit; }

}  // namespace

void DrivableVehicle::VehiclePointsContainer::Describe(TypeBuilder<VehiclePointsContainer>& t) {
    t.Field("CenterOfMass", &VehiclePointsContainer::CenterOfMass);
    t.Field("DriverPosition", &VehiclePointsContainer::DriverPosition);
    t.Field("TrafficDriverPosition", &VehiclePointsContainer::TrafficDriverPosition);
    t.Field("EnterFromPositions", &VehiclePointsContainer::EnterFromPositions);
    t.Field("JumpOutPosition", &VehiclePointsContainer::JumpOutPosition);
}

// ExitUpMinDistance and ToSitPositionLerpTic are not registered here, so they start from the
// defaults in the class.
void DrivableVehicle::Describe(TypeBuilder<DrivableVehicle>& t) {
    t.Field("DebugLog", &DrivableVehicle::DebugLog);
    t.Field("VehicleSubstrateColider", &DrivableVehicle::VehicleSubstrateColider);
    t.Field("Wheels", &DrivableVehicle::Wheels);
    t.Field("VehicleControllerPrefab", &DrivableVehicle::VehicleControllerPrefab);
    t.Field("VehicleSpecificPrefab", &DrivableVehicle::VehicleSpecificPrefab);
    t.Field("SoundsPrefab", &DrivableVehicle::SoundsPrefab);
    t.Field("SimpleModel", &DrivableVehicle::SimpleModel);
    t.Field("BodyRenderers", &DrivableVehicle::BodyRenderers);
    t.Field("BodyMaterials", &DrivableVehicle::BodyMaterials);
    t.Field("Tuning", &DrivableVehicle::Tuning);
    t.Field("Acceleration", &DrivableVehicle::Acceleration);
    t.Field("MaxSpeed", &DrivableVehicle::MaxSpeed);
    t.Field("DamagePerSpeed", &DrivableVehicle::DamagePerSpeed);
    t.Field("SpeedForImpact", &DrivableVehicle::SpeedForImpact);
    t.Field("DamagingFromCollision", &DrivableVehicle::DamagingFromCollision);
    t.Field("VehiclePoints", &DrivableVehicle::VehiclePoints);
    t.Field("MaxAcceptableWaterHigh", &DrivableVehicle::MaxAcceptableWaterHigh);
    t.Field("ExitRightMinDistance", &DrivableVehicle::ExitRightMinDistance);
    t.Field("ExitLeftMinDistance", &DrivableVehicle::ExitLeftMinDistance);
    t.Field("WaterSensor", &DrivableVehicle::WaterSensor);
}

// The lookup is repeated on each call for as long as no body is found, so callers must allow for
// null.
Rigidbody* DrivableVehicle::MainRigidbody() {
    if (!mainRigidbody) mainRigidbody = GetComponent<Rigidbody>();
    return mainRigidbody.Get();
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
    if (!vehStatus) vehStatus = GetComponentInChildren<VehicleStatus>(true);
    return vehStatus.Get();
}

void DrivableVehicle::Awake() {
    Layers();
    AnimateGetInOut = true;
    transform()->ReserveChildren(RidersRoom);
    // Found once: a pooled vehicle stops its wheels on every take.
    for (WheelCollider* wheel : gameObject()->GetComponentsInChildren<WheelCollider>(true)) wheelColliders.emplace_back(wheel);
    vehicleSource = GetComponentInChildren<VehicleSource>(true);
    // Without a source the slow check is not created, so FixedUpdate never sends the vehicle back
    // for leaving the active sectors. The wheels are gathered above this return so that braking
    // does not depend on the source.
    if (!vehicleSource) return;
    boxSource = vehicleSource->SourceCollider();
    vehicleSource->SetRootVehicle(this);
    verySlowUpdateProc.emplace([this] { VerySlowUpdate(); }, VerySlowUpdatePeriod);
}

// Relies on Awake having filled the wheel list; with an empty list StopVehicle does nothing.
void DrivableVehicle::OnEnable() {
    StopVehicle();
    StartCoroutine(CheckWater());
}

Routine DrivableVehicle::CheckWater() {
    while (true) {
        // The sensor keeps the last surface height after the water is left: out of it nothing is deep.
        const bool inWater = WaterSensor && WaterSensor->InWater();
        // The tested point lies along the vehicle's own up axis, so an overturned vehicle is
        // tested below its position. With the default 0.8 and a surface at -1, an upright car at
        // height -2 is tested at -1.2 and is deep; at height -1.5 the point is at -0.7 and it is
        // not.
        DeepInWater = inWater && (transform()->position() + transform()->up() * MaxAcceptableWaterHigh).y < waterDepth;
        co_await WaitForSeconds(WaterCheckPeriod);
    }
}

// Does nothing without a sector manager. Racers are let off by tag, and DestroyVehicle still
// refuses while the hero drives.
void DrivableVehicle::VerySlowUpdate() {
    const SectorManager* sectors = SectorManager::TryInstance();
    if (!sectors || sectors->IsInActiveSector(transform()->position())) return;
    if (gameObject()->CompareTag("Racer") || gameObject()->CompareTag("PlayerRacer")) return;
    DestroyVehicle();
}

void DrivableVehicle::Init() { InitBody(true, true); }

// With drawBodyMaterial false the index drawn earlier stays, and so does the colour. The index
// must be settled before ChangeBodyColor reads it.
void DrivableVehicle::InitBody(bool refillHealth, bool drawBodyMaterial) {
    // A tuned vehicle with no materials keeps its own.
    if (drawBodyMaterial) {
        // An index of -1 makes ChangeBodyColor return early and leave the materials alone.
        bodyMaterialIndex = BodyMaterials.empty() ? -1 : Random::Range(0, static_cast<int>(BodyMaterials.size()));
    }
    // Drive would quietly do nothing without this prefab, so the lack is reported here, before the
    // status or the rigid body is touched.
    if (!VehicleControllerPrefab) {
        throw std::runtime_error(gameObject()->name() + " DrivableVehicle is missing VehicleControllerPrefab");
    }
    if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(refillHealth);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass.Get());
    ChangeBodyColor(BodyRenderers);
    if (!WaterSensor) WaterSensor = GetComponentInChildren<::WaterSensor>(true);
    if (WaterSensor) WaterSensor->Init();
}

void DrivableVehicle::DeInit() {
    // A release still waiting for the door would never end once the vehicle is back in the pool.
    if (VehicleController* old = oldController.Get()) {
        // Cleared before DeInit so that, if the callback from GetOut still runs, it finds no old
        // controller and does not return it to the pool a second time.
        oldController = nullptr;
        // Off only while the old controller is taken down; it is set again below, so the next user
        // of the pooled vehicle starts with it on.
        AnimateGetInOut = false;
        old->DeInit();
        ChangeSubstrate(true);
        PoolManager::Instance().ReturnOrDeactivate(old->gameObject());
    }
    AnimateGetInOut = true;
    if (controller) {
        VehicleController* attached = controller.Get();
        controller = nullptr;
        attached->DeInit();
        PoolManager::Instance().ReturnOrDeactivate(attached->gameObject());
    }
    Driver = nullptr;
    RemoveObstacle();
    if (WaterSensor) WaterSensor->Reset();
}

// The order matters: waterDepth is refreshed before it is passed to Drowning and DropRagdoll.
// DeepInWater comes from CheckWater and may lag by about half a second.
void DrivableVehicle::FixedUpdate() {
    if (verySlowUpdateProc) verySlowUpdateProc->ProceedOnFixedUpdate();
    // Falls by 2 per second and stops just past -1. A small-object hit sets it to 1, so the next
    // such hit can sound about half a second later.
    if (hitTimer > -1) hitTimer -= 2 * Time::deltaTime();
    if (WaterSensor) waterDepth = WaterSensor->CurrWaterSurfaceHeight();
    if (WaterSensor && WaterSensor->InWater() && DeepInWater && CurrentDriver) {
        CurrentDriver->Drowning(waterDepth, 1);
        GlobalComponent::Qwest::GameEventManager::Raise().VehicleDrawingEvent(this);
    }
    DrowningDummyDriver();
    CheckLocationOnGround();
}

// The dummy is dropped before ResetDriver clears the vehicle's status and faction. DummyDriver
// itself is emptied by the event that SetDummyDriver attached to the dummy's return to its pool.
void DrivableVehicle::DrowningDummyDriver() {
    if (!DeepInWater || !DummyDriver) return;
    DummyDriver->DropRagdoll(nullptr, Vector3::zero, true, true, waterDepth);
    ResetDriver();
}

// Compares the distances to two points one unit to either side of the body. A point 3 units out
// along right is 2 from one and 4 from the other, giving true; equal distances give false.
bool DrivableVehicle::PointOnTheLeft(Vector3 pointPosition) {
    Rigidbody* body = MainRigidbody();
    const Vector3 position = body ? body->position() : transform()->position();
    const Vector3 right = transform()->right();
    return Vector3::Distance(pointPosition, position + right) < Vector3::Distance(pointPosition, position - right);
}

Vector3 DrivableVehicle::GetExitPosition(bool toLeft) const {
    const std::size_t index = toLeft ? 1 : 0;
    const auto& points = VehiclePoints.EnterFromPositions;
    if (index >= points.size() || !points[index]) return transform()->position();
    return points[index]->position();
}

// The result speaks of the left door only: true still comes with a filled offset, to the right or
// upward. The side rays start halfway up the vehicle's height, or half the default height when it
// has no VehicleSpecific.
bool DrivableVehicle::IsDoorBlockedOffset(int blockedLayerMask, const CapsuleCollider* driver, Vector3& offset,
                                          bool horizontalCheckOnly) {
    const VehicleSpecific* specific = VehicleSpecific::Of(*this);
    const float height = specific ? specific->MaxHeight : VehicleSpecific::DefaultMaxHeight;
    const Vector3 origin = transform()->position() + transform()->up() * (height * 0.5f);
    const Vector3 right = transform()->right();
    const bool leftBlocked = Physics::Raycast(origin, -right, ExitLeftMinDistance, blockedLayerMask);
    bool clear = true;
    // Casts down from the top of the hero's capsule over its full height: with a centre at height
    // 1 and a height of 2, from 2 above the hero's position down to it. A hit rules out the left
    // side even when the side ray is free.
    if (!horizontalCheckOnly && driver) {
        const Transform* hero = driver->transform();
        const Vector3 headTop = hero->position() + driver->center() + hero->up() * (driver->height() / 2);
        clear = !Physics::Raycast(headTop, -hero->up(), driver->height(), blockedLayerMask);
    }
    if (clear && !leftBlocked) {
        offset = -right * ExitLeftMinDistance;
        return false;
    }
    if (Physics::Raycast(origin, right, ExitRightMinDistance, blockedLayerMask)) {
        // Uses the world's up, not the vehicle's, so a car lying on its side still puts the driver
        // above it.
        offset = Vector3::up * ExitUpMinDistance;
    } else {
        offset = right * ExitRightMinDistance;
    }
    return true;
}

// Stats are added to 1 as fractions: an acceleration stat of 0.25 gives a multiplier of 1.25.
void DrivableVehicle::SetPlayerStats(bool) {
    const Character::CharacterController::Player* hero = Driver.Get();
    playerAccelerationStatMultiplyer = 1 + (hero ? hero->stats.GetPlayerStat(StatsList::CarAcceleration) : 0.0f);
    playerMaxSpeedStatMultiplyer = 1 + (hero ? hero->stats.GetPlayerStat(StatsList::DrivingMaxSpeed) : 0.0f);
}

// Sideways sliding counts for nothing and reversing is negative. The factor 3.6 turns units per
// second into km/h, so 10 becomes 36.
float DrivableVehicle::Speed() {
    Rigidbody* body = MainRigidbody();
    return body ? Vector3::Dot(body->velocity(), transform()->forward()) * 3.6f : 0.0f;
}

// Measures the whole velocity in units per second, not the km/h of Speed, so sliding or falling
// fast also bars entry. The limit of 20 equals 72 km/h, and a vehicle with no body counts as
// standing still.
bool DrivableVehicle::IsAbleToEnter() {
    Rigidbody* body = MainRigidbody();
    return (!body || body->velocity().magnitude() < MaxSpeedToEnter) && !isTransformer;
}

// Both objects must be present or neither is switched, so the pair never ends up half changed.
void DrivableVehicle::ChangeSubstrate(bool isSubstrate) {
    if (!Wheels || !VehicleSubstrateColider) return;
    Wheels->SetActive(!isSubstrate);
    VehicleSubstrateColider->SetActive(isSubstrate);
}

// Each renderer gets at most one slot changed: the search runs from the last slot and stops at the
// first name holding the tag, in any letter case.
void DrivableVehicle::ChangeBodyColor(const std::vector<Ref<Renderer>>& renderers) {
    if (!Tuning || bodyMaterialIndex < 0 || bodyMaterialIndex >= static_cast<int>(BodyMaterials.size())) return;
    Material* body = BodyMaterials[static_cast<std::size_t>(bodyMaterialIndex)].Get();
    if (DebugLog) Debug::Log("bodyMaterialIndex = " + std::to_string(bodyMaterialIndex), this);
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer) continue;
        std::vector<Material*> materials = renderer->sharedMaterials();
        // The test comes before the decrement, so an empty list ends at once and slot 0 is still
        // visited.
        for (std::size_t i = materials.size(); i-- > 0;) {
            if (!materials[i]) continue;
            std::string name = materials[i]->name();
            // The unsigned char matters: std::tolower is undefined for negative values other than
            // EOF, which a plain char may hold.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name.find("#colored") == std::string::npos) continue;
            materials[i] = body;
            // The list is a local copy, so the change takes effect only once it is handed back
            // whole.
            renderer->SetSharedMaterials(materials);
            break;
        }
    }
}

void DrivableVehicle::ApplyCenterOfMass(Transform* newCenterOfMass) {
    Rigidbody* body = MainRigidbody();
    if (!body || !newCenterOfMass) return;
    // The marker's local position leaves out the vehicle's own scale, so it is applied by hand:
    // height -0.5 on a vehicle scaled by 2 gives -1.
    body->SetCenterOfMass(Vector3::Scale(newCenterOfMass->localPosition(), transform()->localScale()));
    CalculateInertiaTensor();
}

// Treats the vehicle as a solid box the size of the status object's collider. With mass 1200 and
// size 2 by 1.5 by 4, k is 99.6 and the tensor is about 1818, 1992 and 622.5, so it rolls far more
// easily than it pitches.
void DrivableVehicle::CalculateInertiaTensor() {
    Rigidbody* body = MainRigidbody();
    VehicleStatus* status = GetVehicleStatus();
    Collider* hull = status ? status->GetComponent<Collider>() : nullptr;
    if (!body || !hull) return;
    const Quaternion rotation = transform()->rotation();
    // Bounds follow the world axes, so a car standing at an angle would measure too large. It is
    // turned to identity for the reading and turned back at the end.
    transform()->SetRotation(Quaternion::identity);
    const Vector3 size = hull->bounds().size();
    const float k = body->mass() * MagicConstant;
    body->SetInertiaTensorRotation(Quaternion::identity);
    body->SetInertiaTensor(Vector3((size.y * size.y + size.z * size.z) * k, (size.x * size.x + size.z * size.z) * k,
                                   (size.x * size.x + size.y * size.y) * k));
    body->SetAngularVelocity(Vector3::zero);
    transform()->SetRotation(rotation);
}

// A second call while a controller is attached changes nothing. Driver is set before the
// controller's Init, because the controller reads it while attached.
void DrivableVehicle::Drive(Character::CharacterController::Player* driver) {
    if (!VehicleControllerPrefab || controller) return;
    ChangeSubstrate(false);
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = driver ? driver->Faction : Faction::NoneFaction;
    Driver = driver;
    if (Rigidbody* body = MainRigidbody()) body->SetVelocity(Vector3::zero);
    PoolManager& pools = PoolManager::Instance();
    GameObject* copy = pools.GetFromPool(VehicleControllerPrefab.Get());
    auto* attached = copy ? copy->GetComponent<VehicleController>() : nullptr;
    if (!attached) return;
    controller = attached;
    // The event captures the model and not the vehicle, so the model comes back when the
    // controller is returned, whether by GetOut or by DeInit.
    Ref<GameObject> simpleModel = SimpleModel;
    pools.AddBeforeReturnEvent(copy, {Ref<Object>(this), "vehicle.simpleModel", [simpleModel](GameObject*) {
                                          if (simpleModel) simpleModel->SetActive(true);
                                      }});
    copy->transform()->SetParent(transform());
    copy->transform()->SetLocalPosition(Vector3::zero);
    copy->transform()->SetLocalRotation(Quaternion::identity);
    attached->Init(this);
    if (SimpleModel) SimpleModel->SetActive(false);
    ReleaseTrafficDriver();
    GlobalComponent::Qwest::GameEventManager::Raise().GetIntoVehicleEvent(this);
    AnimateGetInOut = true;
}

void DrivableVehicle::ReleaseTrafficDriver() {
    auto* trafficDriver = GetComponentInChildren<Traffic::TrafficDriver>(true);
    if (trafficDriver) PoolManager::Instance().ReturnOrDeactivate(trafficDriver->gameObject());
}

// Control ends at once, but the body stays on its wheels until the controller calls back; only
// then come the simple collider, the pool and the event. Until then the controller waits in
// oldController, where DeInit can finish it.
void DrivableVehicle::GetOut() {
    CurrentDriver = nullptr;
    if (controller) {
        // Moved before DeInit is called, so the callback finds it here even if it runs straight
        // away.
        oldController = controller;
        controller = nullptr;
        Ref<DrivableVehicle> self(this);
        oldController->DeInit([self] {
            if (!self) return;
            self->ChangeSubstrate(true);
            // Empty when the vehicle's own DeInit has already returned the controller.
            if (VehicleController* old = self->oldController.Get()) {
                self->oldController = nullptr;
                PoolManager::Instance().ReturnOrDeactivate(old->gameObject());
            }
            GlobalComponent::Qwest::GameEventManager::Raise().GetOutVehicleEvent(self.Get());
        });
    }
    Driver = nullptr;
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = Faction::NoneFaction;
}

// Leaves Driver and controller alone, so it does not end a drive by the hero; GetOut does that.
void DrivableVehicle::ResetDriver() {
    CurrentDriver = nullptr;
    if (VehicleStatus* status = GetVehicleStatus()) status->Faction = Faction::NoneFaction;
}

void DrivableVehicle::StopVehicle() {
    for (const Ref<WheelCollider>& wheel : wheelColliders) {
        if (wheel) wheel->SetBrakeTorque(BrakeTorqueOnStart);
    }
}

// A vehicle with no status has no armour, so its driver counts as vulnerable.
bool DrivableVehicle::DriverIsVulnerable() {
    const VehicleStatus* status = GetVehicleStatus();
    return !(status && status->IsArmored);
}

void DrivableVehicle::SetDummyDriver(Vehicle::DummyDriver* driver) {
    if (!driver) return;
    DummyDriver = driver;
    CurrentDriver = driver->DriverStatus;
    Ref<DrivableVehicle> self(this);
    // The tie is undone by the dummy's own return to its pool, whoever causes it; the Ref covers a
    // vehicle that is gone by then.
    PoolManager::Instance().AddBeforeReturnEvent(driver->gameObject(), {Ref<Object>(this), "vehicle.dummyDriver", [self](GameObject*) {
        if (!self) return;
        self->DummyDriver = nullptr;
        const auto* interactions = Character::PlayerInteractionsManager::Instance();
        // When this is the hero's last vehicle, the status and faction may by now be the hero's,
        // so they are left as they stand.
        if (interactions && interactions->LastDrivableVehicle.Get() == self.Get()) return;
        self->ResetDriver();
    }});
}

// Without a source box the obstacle keeps the size and centre it was created with.
bool DrivableVehicle::AddObstacle() {
    if (obstacle) return false;
    obstacle = gameObject()->AddComponent<NavMeshObstacle>();
    if (const BoxCollider* box = boxSource.Get()) {
        obstacle->SetSize(box->size());
        // The box may sit on a child; the obstacle is on the vehicle's own object.
        obstacle->SetCenter(transform()->InverseTransformPoint(box->transform()->TransformPoint(box->center())));
    }
    obstacle->SetCarving(true);
    // Carving goes on while the vehicle moves, not just once it stands still.
    obstacle->SetCarveOnlyStationary(false);
    return true;
}

void DrivableVehicle::RemoveObstacle() {
    if (!obstacle) return;
    engine::Destroy(obstacle.Get());
    // Emptied at once so that a later AddObstacle is not turned away.
    obstacle = nullptr;
}

bool DrivableVehicle::DestroyVehicle() {
    // A pooled copy must not vanish from under the hero who drives it.
    if (controller || Driver) {
        Debug::LogWarning("DestroyVehicle refused: the hero is in " + gameObject()->name(), this);
        return false;
    }
    if (auto* trafficDriver = GetComponentInChildren<Traffic::TrafficDriver>(true)) {
        // The traffic driver does the whole return here, so the pool is not asked as well.
        trafficDriver->DestroyVehicle();
        return true;
    }
    if (!PoolManager::Instance().ReturnToPool(gameObject())) {
        if (Managers::GameManager::ShowDebugs) Debug::Log("Shouldn't happen: Vehicle Destroy on DrivableVehicle", this);
        engine::Destroy(gameObject());
    }
    return true;
}

// Picks at most one sound by layer. Terrain is silent, static and default-layer hits sound at any
// speed, and the rest must pass a threshold. At 12 a static object gives CarHit and at 35
// StrongCarHit, while an ordinary character gives CarHitHuman at both.
void DrivableVehicle::Effects(const Collision& collision) {
    if (collision.contactCount == 0 || !collision.gameObject) return;
    const VehicleLayers& layers = Layers();
    const int layer = collision.gameObject->layer();
    if (layer == layers.terrain) return;
    const ContactPoint& contact = collision.GetContact(0);
    // Only the part along the normal counts, so a fast but glancing scrape stays a light hit.
    const float v = std::abs(Vector3::Dot(collision.relativeVelocity, contact.normal));
    TypeOfSound sound = TypeOfSound::None;
    bool scratches = false;
    if (v > KnockSpeed && layer == layers.character) {
        const auto* human = collision.gameObject->GetComponent<Character::CharacterController::Human>();
        const bool robotHero = collision.gameObject->CompareTag("Player") && human && human->IsTransformer;
        sound = robotHero ? TypeOfSound::CarHitCar : TypeOfSound::CarHitHuman;
    } else if (layer == layers.simpleStatic || layer == layers.complexStatic) {
        sound = HitOrStrong(v, TypeOfSound::CarHit);
        scratches = true;
    } else if ((v > KnockSpeed && layer == layers.bigDynamic) || layer == layers.defaultLayer) {
        sound = HitOrStrong(v, TypeOfSound::CarHitCar);
        scratches = true;
    } else if (v > SmallKnockSpeed && layer == layers.smallDynamic) {
        // The timer holds back small objects alone, so driving through a heap of them does not
        // sound for each. One with a rigid body of LightBodyMass or more makes no sound.
        if (!collision.rigidbody) {
            if (hitTimer <= 0) {
                hitTimer = 1;
                sound = HitOrStrong(v, TypeOfSound::CarHit);
                scratches = true;
            }
        } else if (collision.rigidbody->mass() < LightBodyMass && hitTimer < 0) {
            hitTimer = 1;
            sound = TypeOfSound::CarHitHuman;
        }
    }
    if (sound != TypeOfSound::None) {
        if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(contact.point, sound);
    }
    // The sparks come from the controller, so a parked vehicle throws none.
    if (scratches && controller) controller->Particles(collision);
}

// Another vehicle is hurt through its own status; this one's status pays only for static objects
// and terrain. With the default fields a speed of 10 gives 100 damage, while 6 is under
// SpeedForImpact and gives none.
void DrivableVehicle::OnCollisionEnter(const Collision& collision) {
    Effects(collision);
    if (collision.contactCount == 0 || !collision.collider) return;
    const ContactPoint& contact = collision.GetContact(0);
    // The sign depends on which side the physics engine calls first; a crash never repairs.
    const float impact = std::abs(Vector3::Dot(collision.relativeVelocity, contact.normal));
    // Leaves before OnCollisionSpecific too, so derived types hear only of hits at or above the
    // threshold.
    if (impact < SpeedForImpact) return;
    // Read from the collider's own object, whereas Effects goes by collision.gameObject.
    const int layer = collision.collider->gameObject()->layer();
    const VehicleLayers& layers = Layers();
    const float damage = impact * DamagePerSpeed;
    if (layer == layers.bigDynamic) {
        GameObject* other = collision.collider->gameObject();
        VehicleStatus* hit = other->GetComponentInChildren<VehicleStatus>();
        // The collider may sit below the status in the hierarchy, so the parents are searched when
        // the children have none.
        if (!hit) hit = other->GetComponentInParent<VehicleStatus>();
        if (hit) {
            hit->OnHit(DamageType::Collision, CurrentDriver.Get(), damage, contact.point,
                       (contact.point - transform()->position()).normalized(), 0);
        }
    }
    if (DamagingFromCollision && (layer == layers.complexStatic || layer == layers.simpleStatic || layer == layers.terrain)) {
        if (VehicleStatus* status = GetVehicleStatus()) {
            status->OnHit(DamageType::Collision, CurrentDriver.Get(), damage, contact.point, contact.normal.normalized(), 0);
        }
    }
    OnCollisionSpecific(collision);
}

}  // namespace Game::Vehicle

// DrivableTank only changes the kind, so it is registered beside its base.
ENGINE_TYPE(Game::Vehicle::DrivableVehicle, engine::Behaviour)
ENGINE_TYPE(Game::Vehicle::DrivableTank, Game::Vehicle::DrivableVehicle)
