/*
 * Carries the hero through a ride: the get-in request, taking the seat, the slide to an entry
 * point, the bone blend, and the way out by button, by death or at once. The steps share
 * LastDrivableVehicle and a few flags: MovePlayerToVehicle keeps the slide running in Update, and
 * the controller's tweakStart keeps the blend running in LateUpdate. The hero's hip pose has to be
 * kept before the blend touches it, because each exit puts the hips back from that copy. A
 * vehicle's rider skeleton is reached through its driving controller, so Drive comes before the
 * search for the driver's hips.
 */
#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "core/extension_methods.h"
#include "core/radio_manager.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_die_manager.h"
#include "hero/player_interactions_manager.h"
#include "hero/transformer.h"
#include "input/controls.h"
#include "vehicles/drivable_motorcycle.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/dummy_driver.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_model.h"

#include <string>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::PlayerDieManager;
using Game::Vehicle::DrivableMotorcycle;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::DummyDriver;

namespace Game::Character {

namespace {

// A car left at this speed or faster (units per second) with an exit clip is jumped out of.
constexpr float CarJumpOutSpeed = 15;
// How long the hero's car jump-out clip runs before the ragdoll takes over.
constexpr float CarJumpOutTime = 1.05f;
// A motorcycle's seated driver is pulled off before the hero's status takes hits.
constexpr float MotorcycleDriverStatusDelay = 2;
// The slide onto the entry point ends this close (squared).
constexpr float SlideEndSqrDistance = 0.1f;
// Places in the vehicle's EnterFromPositions list. A vehicle may have fewer points: EntryPoint
// then falls back to the first one.
constexpr std::size_t MainEntryPoint = 0;
constexpr std::size_t RightEntryPoint = 1;
constexpr std::size_t PullDriverEntryPoint = 3;

// The hero upright, keeping its heading.
void Upright(Transform* hero) { hero->SetEulerAngles({0, hero->eulerAngles().y, 0}); }

// The radio plays while the hero sits in a vehicle that has one.
void SwitchRadio(const DrivableVehicle& vehicle, bool on) {
    RadioManager* radio = RadioManager::Instance();
    // A vehicle without a radio leaves the radio as it is, on leaving as well as on entering.
    if (!radio || !Vehicle::VehicleSpecific::HasRadioOf(vehicle)) return;
    if (on) {
        radio->EnableRadio();
    } else {
        radio->DisableRadio();
    }
}

void SetDeadCamera() {
    CameraManager* cameras = CameraManager::Instance();
    if (cameras && cameras->FindCameraModeByType(::Type::Dead)) cameras->SetMode(::Type::Dead, false);
}

}  // namespace

// With two points, index 3 is out of range and gives point 0; an empty slot at a valid index does
// the same. The first slot can be empty too, so callers must be ready for null.
Transform* PlayerInteractionsManager::EntryPoint(const DrivableVehicle& vehicle, std::size_t index) {
    const auto& points = vehicle.VehiclePoints.EnterFromPositions;
    if (index < points.size() && points[index]) return points[index].Get();
    return points.empty() ? nullptr : points.front().Get();
}

// Each link of the chain may be missing, and the first gap gives null. Before Drive has attached a
// controller there may be no rider skeleton to find.
Transform* PlayerInteractionsManager::RiderSkeleton(DrivableVehicle* vehicle) const {
    const Vehicle::VehicleController* controller = vehicle ? vehicle->Controller() : nullptr;
    const Vehicle::VehicleSpecific* specific = controller ? controller->VehicleSpecific.Get() : nullptr;
    Transform* rider = specific ? specific->PlayerSkeleton() : nullptr;
    return rider ? rider->Find("metarig") : nullptr;
}

// Also replaces skeletonInVehicle, with null when the vehicle has no rider skeleton.
// SwitchSkeletons and InstantEnterVehicle read that field, so this is more than a lookup.
Transform* PlayerInteractionsManager::GetDriverHips(DrivableVehicle* vehicle) {
    skeletonInVehicle = RiderSkeleton(vehicle);
    return ExtensionMethods::FindHips(skeletonInVehicle.Get());
}

// The bones under the hips take the vehicle's seated pose; this is the pose they come back to.
void PlayerInteractionsManager::KeepCharacterPose() {
    // Cleared before the test for hips, so that a hero without hips does not inherit the pose of
    // an earlier ride.
    characterPose.clear();
    Transform* hips = characterHips.Get();
    if (!hips) return;
    // The lambda takes itself as an argument because it cannot call itself by name. It stores a
    // bone before its children, the hips first.
    const auto keep = [this](const auto& self, Transform* bone) -> void {
        characterPose.push_back({bone, bone->localPosition(), bone->localRotation()});
        for (int i = 0; i < bone->childCount(); ++i) self(self, bone->GetChild(i));
    };
    keep(keep, hips);
}

void PlayerInteractionsManager::ResetCharacterHipsPlace() {
    if (!characterHips || !skeletonOfCharacter) return;
    // The parent comes first: the kept position and rotation of the hips are local to the hero's
    // skeleton and would mean another place under the vehicle's. The kept pose is not used up, so
    // a second call, as when the hero dies in a car, puts back the same values.
    characterHips->SetParent(skeletonOfCharacter.Get());
    for (const BonePose& pose : characterPose) {
        if (pose.bone) {
            pose.bone->SetLocalPosition(pose.localPosition);
            pose.bone->SetLocalRotation(pose.localRotation);
        }
    }
}

// --- the get-in request ---

void PlayerInteractionsManager::GetIntoVehicle() {
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    const AnimationController* controller = animationController();
    if (!vehicle || !Player() || !controller) return;
    // Asked before any preparation: a tank's would hide the hero and then be refused its seat.
    if (controller->tweakStart || inVehicle || MovePlayerToVehicle || !InteractionsAllowed()) return;
    // The last test before anything changes: the vehicle must accept a driver and the hero must
    // stand on the ground. A refused press leaves no obstacle and no walk behind.
    if (!vehicle->IsAbleToEnter() || !controller->AnimOnGround()) return;
    switch (vehicle->GetVehicleType()) {
        case VehicleType::Car:
            GetInOutCar(true);
            AddObstacle(vehicle);
            break;
        case VehicleType::Motorbike:
            GetInOutMoto(true, false);
            AddObstacle(vehicle);
            break;
        case VehicleType::Bicycle:
            GetInOutBike(true);
            AddObstacle(vehicle);
            break;
        case VehicleType::Copter:
            GetInOutHelicopter(true);
            AddObstacle(vehicle);
            break;
        case VehicleType::Tank: GetInOutTank(true); break;
        case VehicleType::Mech: GetInOutMech(true); break;
        case VehicleType::None:
        case VehicleType::Any:
        case VehicleType::Boat:
        case VehicleType::Plane: break;
    }
}

void PlayerInteractionsManager::GetInOutCar(bool isIn) {
    CharacterController::Player* hero = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!hero || !vehicle) return;
    // Getting in only records the request: the hero is told to walk to the main entry point, and
    // the seat is taken later by InteractionWithVehicle. The time set here is how long
    // SeatAdjustment will blend the bones.
    if (isIn) {
        hero->MoveToCar = true;
        hero->CarToMove = EntryPoint(*vehicle, MainEntryPoint);
        skeletonOfCharacter = hero->GetMetarig();
        tweakTimeOut = CarTweakingTime;
        return;
    }
    ResetCharacterHipsPlace();
    Vehicle::VehicleController* controller = vehicle->Controller();
    // Without a controller the exit counts as a crash, just as when the controller does not allow
    // one.
    const bool crash = !controller || !controller->EnabledToExit();
    const Rigidbody* body = vehicle->MainRigidbody();
    const float speed = body ? body->velocity().magnitude() : 0.0f;
    // At 15 units per second with an exit clip the hero jumps out and the method ends here,
    // without the StopVehicle call below. At 14, or without a clip, the car is stopped and the
    // hero gets out the ordinary way. A car without a rigidbody counts as standing still.
    if (speed >= CarJumpOutSpeed && vehicle->HasExitAnimation()) {
        hero->JumpOutFromVehicle(true, CarJumpOutTime, true, true, false, false, vehicle);
        return;
    }
    if (controller) controller->StopVehicle(true);
    hero->GetInOutVehicle(false, false, vehicle, crash);
    // The car's tilt must not stay on the hero: angles of (20, 90, 5) become (0, 90, 0).
    Upright(hero->transform());
}

void PlayerInteractionsManager::NoSequence(VehicleType type) const {
    Debug::LogWarning("No get-in or get-out sequence for vehicle type " + std::to_string(static_cast<int>(type)), this);
}

// A get-in request for these kinds ends with the log line. On the way out GetOutFromVehicle still
// goes on with its common steps after the call.
void PlayerInteractionsManager::GetInOutMoto(bool, bool) { NoSequence(VehicleType::Motorbike); }
void PlayerInteractionsManager::GetInOutBike(bool) { NoSequence(VehicleType::Bicycle); }
void PlayerInteractionsManager::GetInOutTank(bool) { NoSequence(VehicleType::Tank); }
void PlayerInteractionsManager::GetInOutHelicopter(bool) { NoSequence(VehicleType::Copter); }
void PlayerInteractionsManager::GetInOutMech(bool) { NoSequence(VehicleType::Mech); }

// --- taking the seat ---

void PlayerInteractionsManager::InteractionWithVehicle() {
    // Done before the checks, so the obstacles put up for the walk go even when the seat is then
    // refused.
    RemoveObstacles();
    if (!InteractionsAllowed()) return;
    CharacterController::Player* hero = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!hero || !vehicle) return;
    DummyDriver* dummy = vehicle->GetComponentInChildren<DummyDriver>();
    // True only for a living driver in the seat. The slide reads it on later frames to choose the
    // entry point, so it has to outlast this call.
    forceEnter = dummy && !dummy->DriverDead && dummy->HaveDriver();
    SwitchRadio(*vehicle, true);

    MovePlayerToVehicle = true;
    // Comes before GetDriverHips and Animate, which both work through the vehicle's controller.
    vehicle->Drive(hero);
    skeletonOfCharacter = hero->GetMetarig();
    characterHips = ExtensionMethods::FindHips(skeletonOfCharacter.Get());
    // Needs characterHips from the line above and must run before the first seat adjustment;
    // otherwise the seated pose would be kept as the hero's own.
    KeepCharacterPose();
    driverHips = GetDriverHips(vehicle);
    // As a child of the vehicle the hero is carried along with it. InstantExitVehicle also relies
    // on this parent to find the vehicle.
    hero->transform()->SetParent(vehicle->transform());
    hero->GetInOutVehicle(true, forceEnter, vehicle, false);
    if (Vehicle::VehicleController* controller = vehicle->Controller()) controller->Animate(vehicle);
    // The presence of the DummyDriver component is enough, whether or not its driver lives: a
    // motorcycle with one waits 2 s, a car with one 0 s.
    const bool motorcycleDriver = dummy && dynamic_cast<DrivableMotorcycle*>(vehicle);
    hero->ProceedDriverStatus(vehicle, true, motorcycleDriver ? MotorcycleDriverStatusDelay : 0.0f);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    if (dummy) dummy->InitOutOfVehicle(forceEnter, hero, IsReplaceOnRagdollAfterAnimation());
    inVehicle = true;
}

// --- the slide and the seat adjustment ---

void PlayerInteractionsManager::Update() { MovePlayerToVehicleFunction(); }

void PlayerInteractionsManager::MovePlayerToVehicleFunction() {
    if (!MovePlayerToVehicle) return;
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    CharacterController::Player* hero = Player();
    // A vehicle that is gone or switched off, or a missing hero, ends the slide for good instead
    // of being tried again next frame.
    if (!vehicle || !vehicle->gameObject()->activeInHierarchy() || !hero) {
        MovePlayerToVehicle = false;
        return;
    }
    Transform* body = hero->transform();
    const bool motorbike = vehicle->GetVehicleType() == VehicleType::Motorbike;
    // A car with a living driver uses point 3. A motorbike ignores the driver and goes by the
    // hero's side: point 1 from the right, point 0 from the left. The side is tested anew on each
    // frame of the slide.
    std::size_t index = MainEntryPoint;
    if (forceEnter && !motorbike) {
        index = PullDriverEntryPoint;
    } else if (motorbike && !vehicle->PointOnTheLeft(body->position())) {
        index = RightEntryPoint;
    }
    const Transform* target = EntryPoint(*vehicle, index);
    if (!target) {
        MovePlayerToVehicle = false;
        return;
    }
    // Covers a share of what is left: at speed 10 and a frame of 0.02 s that is a fifth, so the
    // hero slows down as it gets near and needs the closing test below to arrive. The target is
    // read each frame, so a moving vehicle is followed.
    body->SetPosition(Vector3::Lerp(body->position(), target->position(), Time::deltaTime() * MovePlayerToVehicleSpeed));
    // This factor is not scaled by frame time: at the default of 1 the hero takes the point's
    // rotation on the first frame.
    body->SetRotation(Quaternion::Slerp(body->rotation(), target->rotation(), RotatePlayerToVehicleSpeed));
    // The limit is squared, so 0.1 means about 0.32 units. The rest of the way is made in one
    // step, and the agent is switched off once the hero is there.
    if ((body->position() - target->position()).sqrMagnitude() < SlideEndSqrDistance) {
        MovePlayerToVehicle = false;
        body->SetPositionAndRotation(target->position(), target->rotation());
        if (hero->agent) hero->agent->SetEnabled(false);
    }
}

void PlayerInteractionsManager::LateUpdate() { SeatAdjustment(); }

void PlayerInteractionsManager::SeatAdjustment() {
    AnimationController* controller = animationController();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!controller || !controller->tweakStart || !vehicle) return;
    // An animator left on would write its own pose over the blended bones.
    if (Animator* animator = controller->MainAnimator.Get()) animator->SetEnabled(false);
    // With a limit of 2 s and frames of 0.5 s the timer reaches 2.5 on the fifth call, and the
    // sixth ends the adjustment. That last call still blends the bones below.
    if (tweakTimer > tweakTimeOut) {
        controller->tweakStart = false;
        tweakTimer = 0;
    } else {
        tweakTimer += Time::deltaTime();
    }
    // Set from the first adjusted frame, not when the blend is finished.
    sitInVehicle = true;
    TweakingTic = vehicle->ToSitPositionLerpTic;
    // This moves the hips under the seat's parent, and the next call turns them once more before
    // going down the bones. With a tic of 0.2 the hips' rotation closes 0.36 of its gap per frame,
    // their position 0.2.
    MoveCharacterToSitPosition(characterHips.Get(), driverHips.Get(), TweakingTic);
    TweakingSkeleton(characterHips.Get(), driverHips.Get(), TweakingTic);
    vehicle->SetPlayerStats(false);
}

void PlayerInteractionsManager::MoveCharacterToSitPosition(Transform* character, Transform* sample, float tic) {
    if (!character || !sample) return;
    character->SetParent(sample->parent());
    if (tic >= 1) {
        character->SetPositionAndRotation(sample->position(), sample->rotation());
        return;
    }
    // The tic is a share per call, not per second: at 0.2, what remains of the gap is 0.8 after
    // one frame and 0.64 after two.
    character->SetPositionAndRotation(Vector3::Lerp(character->position(), sample->position(), tic),
                                      Quaternion::Slerp(character->rotation(), sample->rotation(), tic));
}

void PlayerInteractionsManager::TweakingSkeleton(Transform* character, Transform* sample, float tic) {
    if (!character || !sample) return;
    // A bone is turned before its children, since turning it carries them along; the other order
    // would spoil rotations already set. Only rotations are copied here, so the hero keeps its own
    // bone lengths.
    character->SetRotation(tic < 1 ? Quaternion::Slerp(character->rotation(), sample->rotation(), tic) : sample->rotation());
    for (int i = 0; i < character->childCount(); ++i) {
        Transform* child = character->GetChild(i);
        // Bones are paired by name. A child without a namesake in the sample is skipped together
        // with the branch below it.
        if (Transform* match = sample->Find(child->gameObject()->name())) TweakingSkeleton(child, match, tic);
    }
}

void PlayerInteractionsManager::SwitchSkeletons(bool on, bool isAnimatorRebind) {
    Transform* character = skeletonOfCharacter.Get();
    Transform* rider = skeletonInVehicle.Get();
    if (!character) return;
    if (on) {
        if (!rider) return;
        // Read before the hero's skeleton moves, because the rider's skeleton is to take this
        // place.
        Transform* former = character->parent();
        character->SetParent(rider->parent());
        rider->SetParent(transform());
        rider->SetParent(former);
        // Only a bicycle's animator knows the rider's skeleton, and there are no bicycles yet.
        if (isAnimatorRebind) Debug::LogWarning("SwitchSkeletons: no rider animator to rebind", this);
        return;
    }
    CharacterController::Player* hero = Player();
    if (hero && hero->rootModel) character->SetParent(hero->rootModel->transform());
    // Comes after the change of parent, since an animator binds its bones by their place in the
    // hierarchy.
    if (isAnimatorRebind) {
        const AnimationController* controller = animationController();
        if (Animator* animator = controller ? controller->MainAnimator.Get() : nullptr) animator->Rebind();
    }
    character->SetLocalPosition(Vector3::zero);
    character->SetLocalRotation(Quaternion::identity);
}

// --- getting out ---

void PlayerInteractionsManager::GetOutFromVehicle(bool isRaggdol) {
    CharacterController::Player* hero = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    // A dead hero is let out even when an ordinary exit is not possible; DieInCar comes through
    // here too.
    if (!hero || !vehicle || !(IsPossibleGetOut() || hero->Dead)) return;
    // In deep water the kind of vehicle does not matter: one exit serves them, passed on as a
    // crash, with no jump-out and no clip chosen by speed.
    if (vehicle->DeepInWater) {
        hero->transform()->SetParent(nullptr);
        ResetCharacterHipsPlace();
        if (hero->rootModel) hero->rootModel->SetActive(true);
        hero->GetInOutVehicle(false, false, vehicle, true);
        Upright(hero->transform());
    } else {
        switch (vehicle->GetVehicleType()) {
            case VehicleType::Car: GetInOutCar(false); break;
            case VehicleType::Motorbike: GetInOutMoto(false, isRaggdol); break;
            case VehicleType::Bicycle: GetInOutBike(false); break;
            case VehicleType::Tank: GetInOutTank(false); break;
            case VehicleType::Copter: GetInOutHelicopter(false); break;
            case VehicleType::Mech: GetInOutMech(false); break;
            case VehicleType::None:
            case VehicleType::Any:
            case VehicleType::Boat:
            case VehicleType::Plane: break;
        }
    }
    SwitchRadio(*vehicle, false);
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->ResetCameraMode();
        if (CameraMode* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
        // On a fall the camera's target is left alone here.
        if (!isRaggdol) cameras->SetCameraTarget(hero->transform());
    }
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
    vehicle->GetOut();
    hero->ProceedDriverStatus(vehicle, false, 0);
    // The get-in button is brought back, after the delay, only if the vehicle just left can be
    // entered again.
    if (vehicle->IsAbleToEnter()) SwitchInOutVehicleButtons(true, false, true);
    inVehicle = false;
    outFromCar = true;
    sitInVehicle = false;
    hero->ResetRotation();
}

void PlayerInteractionsManager::DieInCar() {
    if (!inVehicle) return;
    CharacterController::Player* hero = Player();
    DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    if (!hero || !vehicle) return;
    // The slide and the seat adjustment must not go on moving a dead hero's body.
    MovePlayerToVehicle = false;
    if (AnimationController* controller = animationController()) controller->tweakStart = false;
    // The flag is set first so that it already holds while OnPlayerDie runs.
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
        deaths->dieInCar = true;
        deaths->OnPlayerDie();
    }
    // A transformer skips the exits by kind below. Its car form is turned back into the robot; in
    // another form it leaves whatever vehicle it is a child of.
    if (hero->IsTransformer) {
        // The car form goes back to its pool with a health of its own: left standing, it would go
        // on sharing the hero's.
        Transformer* form = hero->GetComponent<Transformer>();
        if (form && form->currentForm == TransformerForm::Car) {
            form->ResetToRobotForm();
        } else {
            InstantExitVehicle(false);
        }
        SetDeadCamera();
        return;
    }
    // The ordinary exit runs first and settles radio, controls and flags; the switch below then
    // adds what a dead body needs for each kind.
    GetOutFromVehicle(false);
    switch (vehicle->GetVehicleType()) {
        case VehicleType::Car:
            ResetCharacterHipsPlace();
            // A fast car's exit has thrown the hero out already.
            if (!hero->IsJumpingOut()) {
                // A slow car with an exit clip gives the clip its 1.05 s; without a clip the time
                // is 0.
                hero->JumpOutFromVehicle(false, vehicle->HasExitAnimation() ? CarJumpOutTime : 0.0f, true, false, false, false,
                                         vehicle);
            }
            break;
        case VehicleType::Motorbike:
        case VehicleType::Copter:
            // Taken off the vehicle before the ragdoll replaces the hero, or the vehicle would go
            // on carrying it.
            hero->transform()->SetParent(nullptr);
            ResetCharacterHipsPlace();
            hero->ReplaceOnRagdoll(false, false);
            break;
        case VehicleType::Bicycle:
            SwitchSkeletons(false, true);
            hero->ReplaceOnRagdoll(false, false);
            break;
        case VehicleType::None:
        case VehicleType::Any:
        case VehicleType::Tank:
        case VehicleType::Boat:
        case VehicleType::Plane:
        case VehicleType::Mech: break;
    }
    // After the exit, which puts the camera back to its default.
    SetDeadCamera();
}

// --- at once ---

Vehicle::DrivableVehicle* PlayerInteractionsManager::InstantExitVehicle(bool) {
    CharacterController::Player* hero = Player();
    Transform* parent = hero ? hero->transform()->parent() : nullptr;
    // The vehicle is found through the hero's parent, not LastDrivableVehicle, which may still
    // name a vehicle left earlier. A hero that is not a direct child of a vehicle gives null, and
    // nothing is changed.
    DrivableVehicle* vehicle = parent ? parent->GetComponent<DrivableVehicle>() : nullptr;
    if (!vehicle) return nullptr;
    LastDrivableVehicle = vehicle;
    if (Vehicle::VehicleController* controller = vehicle->Controller()) controller->StopVehicle(true);
    // The hips may hang under the vehicle's rider skeleton, so they must come back before the hero
    // is detached or they would stay behind with the vehicle.
    ResetCharacterHipsPlace();
    hero->transform()->SetParent(nullptr);
    hero->GetInOutVehicle(false, false, vehicle, false);
    hero->ResetRotation();
    SwitchRadio(*vehicle, false);
    if (CameraManager* cameras = CameraManager::Instance()) {
        // Goes to the mode the camera starts with, where GetOutFromVehicle resets the current one.
        // The in and out buttons are not switched in this method.
        if (CameraMode* start = cameras->ActivateModeOnStart.Get()) cameras->SetMode(start, false);
        cameras->SetCameraTarget(hero->transform());
    }
    Controls::SetControlsByType(ControlsType::Character);
    vehicle->GetOut();
    hero->ProceedDriverStatus(vehicle, false, 0);
    inVehicle = false;
    outFromCar = true;
    sitInVehicle = false;
    return vehicle;
}

void PlayerInteractionsManager::InstantEnterVehicle(DrivableVehicle* vehicle, bool isTransformer) {
    CharacterController::Player* hero = Player();
    if (!hero || !vehicle) return;
    LastDrivableVehicle = vehicle;
    SwitchRadio(*vehicle, true);
    // No seated driver is pulled out here, whatever the last walk to a car found.
    forceEnter = false;
    // The skeleton, the hips and their pose are taken before the hero is attached to anything, so
    // the copy holds the pose from outside the vehicle.
    skeletonOfCharacter = hero->GetMetarig();
    characterHips = hero->GetHips();
    KeepCharacterPose();
    // The rider skeleton rides on the driving controller, so the controller comes first.
    vehicle->Drive(hero);
    // A transformer keeps its own parent and hips, and driverHips is not looked up for it. For
    // other heroes the hips go straight under the rider skeleton, without waiting for the seat
    // adjustment.
    if (!isTransformer) {
        driverHips = GetDriverHips(vehicle);
        hero->transform()->SetParent(vehicle->transform());
        if (characterHips && skeletonInVehicle) characterHips->SetParent(skeletonInVehicle.Get());
    }
    // Even this entry uses the slide in Update. With forceEnter off, a car's main point is the
    // target.
    MovePlayerToVehicle = true;
    hero->GetInOutVehicle(true, forceEnter, vehicle, false);
    hero->ProceedDriverStatus(vehicle, true, 0);
    ClearNearestVehicle();
    SwitchInOutVehicleButtons(false, true, true);
    inVehicle = true;
}

}  // namespace Game::Character
