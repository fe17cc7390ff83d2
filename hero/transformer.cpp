/*
 * Changes a character between a robot and a drivable car taken from a pool. Transform checks the
 * cooldown and the free space, then starts ToCar or ToRobot, coroutines that play the change on a
 * separate model and swap the form when it ends. As a car, the robot is parented to the vehicle
 * and the two keep one health through hit events and FixedUpdate. LeaveCar undoes this by placing
 * the robot and giving the car back. The transformating flag shuts out new requests during a
 * change, and Init has to run before the first request and again after DeInit.
 */
#include "hero/transformer.h"

#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "camera/effect_manager.h"
#include "camera/shake_effects.h"
#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "core/point_sound_manager.h"
#include "core/pool_manager.h"
#include "hero/animation_controller.h"
#include "hero/dont_go_through_things.h"
#include "hero/hit_entity.h"
#include "hero/human.h"
#include "hero/player_interactions_manager.h"
#include "input/input_manager.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_status.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CameraEffects::EffectManager;
using Game::Character::CameraEffects::SprintShake;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::BaseNPC;
using Game::Enemy::SmartHumanoidController;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleStatus;

ENGINE_TYPE(Transformer, Behaviour)

namespace {

// These spellings are the animator's parameter names, so they can't be corrected here alone.
constexpr const char* kSpeedMultiplier = "SpeedMultipler";
constexpr const char* kTransformating = "Transformating";
// The key under which the robot listens to its own and its car's hits while they share a health.
constexpr const char* kSharedHealthKey = "SharedHealth";

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void Transformer::Describe(TypeBuilder<Transformer>& t) {
    t.Field("DebugLog", &Transformer::DebugLog);
    t.Field("currentForm", &Transformer::currentForm);
    t.Field("robotModel", &Transformer::robotModel);
    t.Field("transformationModel", &Transformer::transformationModel);
    t.Field("timeToTPose", &Transformer::timeToTPose);
    t.Field("timeToTransformation", &Transformer::timeToTransformation);
    t.Field("carPrefab", &Transformer::carPrefab);
    t.Field("carOffset", &Transformer::carOffset);
    t.Field("transformationCollider", &Transformer::transformationCollider);
    t.Field("isPlayer", &Transformer::isPlayer);
    t.Field("animationDirection", &Transformer::animationDirection);
    t.Field("SpaceCheckMask", &Transformer::SpaceCheckMask);
    t.Field("transformationTryCD", &Transformer::transformationTryCD);
}

void Transformer::Start() {
    // A mask with the single bit of the Terrain layer, not a layer number: layer 8 would give 256.
    bigDynamicLayer = 1 << LayerMask::NameToLayer("Terrain");
    if (isPlayer) input = InputManager::Instance();
    Init(TransformerForm::Robot);
}

void Transformer::Init(TransformerForm form) {
    // Repeated calls do nothing until DeInit clears the flag.
    if (inited) return;
    if (!robotModel) {
        if (auto* body = GetComponent<Game::Character::CharacterController::Human>()) {
            if (engine::Transform* rig = body->GetMetarig()) robotModel = rig->gameObject();
        }
    }
    SetActive(robotModel, true);
    currentForm = form;
    mainAnimator = GetComponent<Animator>();
    transformAnimator = transformationModel ? transformationModel->GetComponent<Animator>() : nullptr;
    mainController = GetComponent<AnimationController>();
    baseNpc = GetComponent<BaseNPC>();
    owner = GetComponent<HitEntity>();
    dontGoThroughThings = GetComponent<DontGoThroughThings>();
    rb = GetComponent<Rigidbody>();
    SetActive(transformationModel, false);
    if (BoxCollider* box = transformationCollider.Get()) {
        // Measured once only. The size is set to zero just below, so a second Init would otherwise
        // record an empty box as the full one.
        if (!colliderMeasured) {
            trColSize = box->size();
            trColCenter = box->center();
            colliderMeasured = true;
        }
        box->SetSize(Vector3::zero);
        box->gameObject()->SetActive(false);
    }
    inited = true;
    Log("Заинициэйтился");
}

// Ends a change midway and disarms the robot. It doesn't give back a car; that is the work of
// ReleaseCar.
void Transformer::DeInit() {
    StopAllCoroutines();
    transformating = false;
    if (BoxCollider* box = transformationCollider.Get()) box->gameObject()->SetActive(false);
    SetActive(transformationModel, false);
    inited = false;
}

void Transformer::Update() {
    if (isPlayer && !transformating && input && input->GetInput<bool>(InputType::Action, false)) Transform();
    // Root motion is off during a change, so the animation can't move the body.
    if (Animator* animator = mainAnimator.Get()) animator->SetApplyRootMotion(!transformating);
    if (hitTimer > -1) hitTimer -= 2 * Time::deltaTime();
}

// Grows the box with the animation, so bodies nearby meet it gradually: 0.5 s into a change of 2
// s, a length of 4 has reached 1. On the way back to the robot the form is still Car, so nothing
// grows.
void Transformer::FixedUpdate() {
    if (transformating && currentForm == TransformerForm::Robot) {
        if (BoxCollider* box = transformationCollider.Get()) {
            const float t = Mathf::Clamp01((Time::time() - transformationStartTime) / timeToTransformation);
            box->SetSize(Vector3::Lerp(Vector3::zero, trColSize, t));
            box->SetCenter(Vector3::Lerp(Vector3::zero, trColCenter, t));
        }
    }
    // Catches health changes that come without a hit event, on either side.
    ShareHealth();
}

// --- requests ---

void Transformer::Transform() { Transform(nullptr, nullptr); }

// The current form decides the direction. The car and the target passed in matter only for the way
// back to the robot. A request that comes too early is dropped without a sound, while one refused
// for lack of space plays the fail sound.
void Transformer::Transform(GameObject* existingCar, HitEntity* target) {
    const float now = Time::time();
    // A robot de-initialised by its death stays as it is until the next life arms it again.
    if (!inited || now < transformationTryTime + transformationTryCD || transformating) return;
    // Stamped before the space test, so a refused try also costs the cooldown: with 1 s, a try at
    // 10.0 blocks others until 11.0.
    transformationTryTime = now;
    bool started = false;
    if (currentForm == TransformerForm::Robot && EnoughSpaceForCar()) {
        StartCoroutine(ToCar());
        started = true;
    } else if (currentForm == TransformerForm::Car && EnoughSpaceForRobot()) {
        StartCoroutine(ToRobot(existingCar, target));
        started = true;
    }
    PlayAtBody(started ? TypeOfSound::TransformationMain : TypeOfSound::Fail);
}

bool Transformer::EnoughSpaceForCar() const {
    if (currentForm == TransformerForm::Car) return true;
    const BoxCollider* box = transformationCollider.Get();
    // Without a box there is no size to test, so the change is allowed.
    if (!box) return true;
    const engine::Transform* place = box->transform();
    const Vector3 center = place->position() + trColCenter;
    // Uses the measured size because the live box is shrunk to zero. A size of (2, 1.5, 4) at
    // scale 1 gives half extents of (1, 0.75, 2).
    const Vector3 halfExtents = Vector3::Scale(place->localScale(), trColSize) / 2;
    // The terrain is masked out, since the ground the robot stands on would otherwise block the
    // change.
    return !Physics::CheckBox(center, halfExtents, place->rotation(), SpaceCheckMask & ~bigDynamicLayer);
}

bool Transformer::EnoughSpaceForRobot() const {
    if (currentForm == TransformerForm::Robot) return true;
    const engine::Transform* parent = transform()->parent();
    // In car form the parent is the car; without one there is no place to test.
    if (!parent) return true;
    // The spot where the robot would stand, lifted a little, from where a ray looks up for
    // headroom. Terrain still counts here, unlike in the test for the car.
    const Vector3 from = parent->position() - OffsetFrom(*transform()) + Vector3::up * RobotCheckLift;
    return !Physics::Raycast(from, Vector3::up, RobotHeadroom, SpaceCheckMask);
}

// --- the changes ---

Routine Transformer::ToCar() {
    // Set before the first wait and held through both, so no second change can start in between.
    transformating = true;
    if (isPlayer) {
        if (mainController) mainController->useIKLook = false;
        if (CameraManager* cameras = CameraManager::Instance()) {
            if (CameraMode* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
        }
        if (EffectManager* effects = EffectManager::Instance()) effects->Create<SprintShake>()->Stop();
    }
    co_await WaitForSeconds(timeToTPose);

    if (mainAnimator) mainAnimator->SetEnabled(false);
    transformationStartTime = Time::time();
    if (BoxCollider* box = transformationCollider.Get()) {
        // FixedUpdate has already been sizing the box during the first wait, with the start time
        // of an earlier change. It must be back at zero before it becomes active.
        box->SetSize(Vector3::zero);
        box->gameObject()->SetActive(true);
    }
    if (rb) {
        // Stopped before turning kinematic, because a kinematic body is no longer driven by its
        // velocity.
        rb->SetVelocity(Vector3::zero);
        rb->SetIsKinematic(true);
    }
    SetActive(robotModel, false);
    SetActive(transformationModel, true);
    if (Animator* animator = transformAnimator.Get()) {
        // One animation serves both ways: with a direction of 1 it plays at -1 toward the car and
        // at 1 toward the robot.
        animator->SetFloat(kSpeedMultiplier, -animationDirection);
        animator->SetBool(kTransformating, true);
    }
    co_await WaitForSeconds(timeToTransformation);

    if (Animator* animator = transformAnimator.Get()) animator->SetBool(kTransformating, false);
    SetActive(transformationModel, false);
    currentForm = TransformerForm::Car;
    if (BoxCollider* box = transformationCollider.Get()) box->gameObject()->SetActive(false);
    if (isPlayer && mainController) mainController->ExitAnimEnd();

    GameObject* taken = carPrefab ? PoolManager::Instance().GetFromPool(carPrefab.Get()) : nullptr;
    DrivableVehicle* vehicle = taken ? taken->GetComponent<DrivableVehicle>() : nullptr;
    if (!vehicle) {
        // A template that is no car leaves the robot as it was.
        if (taken) PoolManager::Instance().ReturnOrDeactivate(taken);
        Debug::LogError(name() + ": the car form's template is no drivable vehicle", this);
        // The form already reads Car here, so it has to be set back. The car field is still empty,
        // so the placing and releasing steps inside do nothing.
        ResetToRobotForm();
        co_return;
    }
    car = taken;
    // Switched off while it is set up, so it comes alive already in its place, with the robot's
    // health and faction.
    taken->SetActive(false);
    const engine::Transform* body = transform();
    // The offset is added along the robot's axes; PlaceBesideCar subtracts it along the car's.
    taken->transform()->SetPositionAndRotation(body->position() + OffsetFrom(*body), body->rotation());
    if (VehicleStatus* status = vehicle->GetVehicleStatus(); status && owner) {
        // The car's own health is saved before it is overwritten, because ReleaseCar must return
        // the car to the pool with it. sharedHealth records the value both sides agree on at the
        // start.
        carOwnHealth = status->Health;
        status->Health = owner->Health;
        sharedHealth = owner->Health.Current;
        sharesHealth = true;
        status->Defence.Set(owner->Defence);
        // Shots tell friend from foe by faction, so the car is judged as the robot would be.
        status->Faction = owner->Faction;
        // The handler holds a Ref instead of the bare pointer, so a hit that arrives after the
        // robot is gone does nothing.
        Ref<Transformer> self(this);
        auto share = [self](HitEntity*) {
            if (self) self->ShareHealth();
        };
        status->OnHitEvent.Subscribe(share, self, kSharedHealthKey);
        owner->OnHitEvent.Subscribe(share, self, kSharedHealthKey);
    }
    taken->SetActive(true);
    if (Rigidbody* carBody = vehicle->MainRigidbody(); carBody && rb) carBody->SetVelocity(rb->velocity());
    // The robot rides along as a child, which EnoughSpaceForRobot relies on to find the car.
    transform()->SetParent(taken->transform());

    if (isPlayer) {
        if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
            interactions->InstantEnterVehicle(vehicle, true);
        }
        transformating = false;
        if (mainController) mainController->ExitAnimStart();
    } else {
        transformating = false;
        // Stays off while the robot is a car; ToRobot and ResetToRobotForm switch it on again.
        EnableNpcController(false);
    }
}

// The arguments are Refs because the coroutine outlives the call: the target may vanish during the
// wait and is tested again afterwards.
Routine Transformer::ToRobot(Ref<GameObject> existingCar, Ref<HitEntity> target) {
    transformating = true;
    if (existingCar) {
        Init(TransformerForm::Robot);
        car = existingCar;
    }
    // Held kinematic until the animation ends, so physics can't move the robot while its own model
    // is hidden.
    if (rb) rb->SetIsKinematic(true);
    if (isPlayer) {
        if (mainController) mainController->useIKLook = false;
    } else {
        EnableNpcController(false);
    }
    SetActive(robotModel, false);
    SetActive(transformationModel, true);
    if (Animator* animator = transformAnimator.Get()) {
        animator->SetFloat(kSpeedMultiplier, animationDirection);
        animator->SetBool(kTransformating, true);
    }
    // The car goes back at the start of the animation, not at its end, so the transformation model
    // takes its place at once.
    LeaveCar();
    Log("Начал проигрывать трансформацию");
    co_await WaitForSeconds(timeToTransformation);
    Log("Закончил проигрывать трансформацию");

    if (Animator* animator = transformAnimator.Get()) animator->SetBool(kTransformating, false);
    SetActive(robotModel, true);
    SetActive(transformationModel, false);
    if (mainAnimator) mainAnimator->SetEnabled(true);
    // Changed only after the wait, so the form reads Car throughout the animation.
    currentForm = TransformerForm::Robot;
    if (rb) rb->SetIsKinematic(false);
    if (isPlayer) {
        if (mainController) {
            mainController->useIKLook = true;
            mainController->ExitAnimEnd();
        }
    } else {
        EnableNpcController(true);
        if (target && baseNpc) {
            Game::Enemy::BaseControllerNPC* controller = nullptr;
            baseNpc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
            // ChangeController hands the new controller back through its argument. If that is not
            // a smart one, the target is simply not passed on.
            if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
                smart->AddTarget(target.Get(), false);
                smart->InitBackToDummyLogic();
            }
        }
    }
    transformating = false;
}

// The instant way back: no cooldown, no space test and no animation, and it works from any stage
// of a change.
void Transformer::ResetToRobotForm() {
    // Whatever change runs ends here: the robot is back now.
    StopAllCoroutines();
    // The stopped coroutine can no longer clear this flag, and left set it would refuse all
    // further requests.
    transformating = false;
    LeaveCar();
    // The robot comes back as itself, seen and under physics, as after the animated change.
    SetActive(robotModel, true);
    SetActive(transformationModel, false);
    // A change to the car may have been cut off while the box was active.
    if (BoxCollider* box = transformationCollider.Get()) box->gameObject()->SetActive(false);
    if (rb) rb->SetIsKinematic(false);
    if (mainAnimator) mainAnimator->SetEnabled(true);
    currentForm = TransformerForm::Robot;
    if (isPlayer) {
        if (mainController) mainController->ExitAnimEnd();
    } else {
        EnableNpcController(true);
    }
}

// --- the car ---

void Transformer::LeaveCar() {
    if (isPlayer) {
        if (mainController) mainController->ExitAnimStart();
        if (dontGoThroughThings) dontGoThroughThings->SetPrevPostion(transform()->position());
        if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance()) {
            interactions->InstantExitVehicle(true);
        }
    } else {
        // Must come before the car is released, since switching off a parent switches off its
        // children too.
        transform()->SetParent(nullptr);
    }
    // Placing reads the car field and releasing clears it, so the order is fixed.
    PlaceBesideCar();
    ReleaseCar();
}

// Turns carOffset into world space by direction alone, so the scale of the axes has no effect.
// With axes facing world +x, (0, 1, 2) becomes (2, 1, 0).
Vector3 Transformer::OffsetFrom(const engine::Transform& axes) const {
    return axes.right() * carOffset.x + axes.up() * carOffset.y + axes.forward() * carOffset.z;
}

void Transformer::PlaceBesideCar() {
    const GameObject* form = car.Get();
    if (!form) return;
    const engine::Transform* carPlace = form->transform();
    // Flattening the car's heading stands the robot upright even when the car is tilted.
    Vector3 facing = Vector3::ProjectOnPlane(carPlace->forward(), Vector3::up);
    // A car pointing straight up or down leaves no heading, and LookRotation needs a direction
    // that isn't zero.
    if (facing.sqrMagnitude() <= 0) facing = Vector3::forward;
    transform()->SetPositionAndRotation(carPlace->position() - OffsetFrom(*carPlace), Quaternion::LookRotation(facing, Vector3::up));
}

// Looked up anew at each call; it gives null without a car or when the car is no drivable vehicle,
// so callers test it.
VehicleStatus* Transformer::CarStatus() const {
    const GameObject* form = car.Get();
    DrivableVehicle* vehicle = form ? form->GetComponent<DrivableVehicle>() : nullptr;
    return vehicle ? vehicle->GetVehicleStatus() : nullptr;
}

void Transformer::ReleaseCar() {
    GameObject* form = car.Get();
    if (!form) return;
    const Ref<Object> self(this);
    if (sharesHealth) {
        if (VehicleStatus* status = CarStatus()) {
            // The handler must go before the car returns to the pool, or hits on its next user
            // would still reach this robot.
            status->OnHitEvent.Unsubscribe(self, kSharedHealthKey);
            status->Health = carOwnHealth;
        }
        if (owner) owner->OnHitEvent.Unsubscribe(self, kSharedHealthKey);
        sharesHealth = false;
    }
    // Cleared before the return, so nothing run by it can still find the car through this robot.
    car = nullptr;
    PoolManager::Instance().ReturnOrDeactivate(form);
}

// sharedHealth tells which side moved. From 100, a hit taking the car to 80 differs from it, so
// the robot gets 80. If the robot then drops to 70, the car still equals 80 and takes over 70. If
// both moved since the last call, the car's value wins.
void Transformer::ShareHealth() {
    if (!sharesHealth || !owner) return;
    VehicleStatus* status = CarStatus();
    if (!status) return;
    if (status->Health.Current != sharedHealth) {
        owner->Health.Current = status->Health.Current;
    } else {
        status->Health.Current = owner->Health.Current;
    }
    // The maximum flows one way only, from the robot to the car.
    status->Health.Max = owner->Health.Max;
    sharedHealth = owner->Health.Current;
}

// --- sounds ---

void Transformer::OnCollisionEnter(const Collision& collision) {
    // The first contact is read below, so an empty list has to be turned away here.
    if (collision.contactCount == 0 || collision.contacts.empty() || !collision.gameObject) return;
    const int layer = collision.gameObject->layer();
    if (layer == LayerMask::NameToLayer("Terrain")) return;
    const ContactPoint& contact = collision.contacts.front();
    // Only the speed along the contact normal counts, so scraping past stays quiet: a velocity of
    // (3, 0, 4) against the normal (0, 0, 1) gives 4.
    const float v = Mathf::Abs(Vector3::Dot(collision.relativeVelocity, contact.normal));
    TypeOfSound sound = TypeOfSound::None;
    if (layer == LayerMask::NameToLayer("Character")) {
        if (v > SoundSpeed) sound = TypeOfSound::CarHitHuman;
    } else if (layer == LayerMask::NameToLayer("SmallDynamic") && v > SoundSpeed) {
        const Rigidbody* other = collision.rigidbody;
        // An object without a rigidbody sounds like a solid obstacle, louder from StrongHitSpeed
        // upward.
        if (!other) {
            sound = v < StrongHitSpeed ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit;
        } else if (other->mass() < SilentMass && hitTimer < 0) {
            // Update drains this by 2 per second, so light objects stay silent for just over half
            // a second after one has sounded.
            hitTimer = 1;
            sound = TypeOfSound::CarHitHuman;
        }
    }
    if (sound == TypeOfSound::None) return;
    if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(contact.point, sound);
}

void Transformer::PlayAtBody(TypeOfSound sound) const {
    if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(transform()->position(), sound);
}

// Without an NPC or a current controller this does nothing.
void Transformer::EnableNpcController(bool enabled) const {
    if (!baseNpc) return;
    if (Game::Enemy::BaseControllerNPC* controller = baseNpc->CurrentController()) controller->SetEnabled(enabled);
}

void Transformer::Log(const char* line) const {
    if (DebugLog) Debug::Log(line, this);
}
