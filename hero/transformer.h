// A humanoid that turns into a car and back: the hero of that kind or a robot of the traffic.
//
// Toward the car: a short wait, then the transformation model plays while a box grows to the
// car's size, then a pooled car takes the robot's place with the robot's health (shared while the
// hero drives it), defence and faction; the hero is seated in it at once. Back: the car goes to
// its pool with a health of its own again and the transformation plays the other way. Requests
// come at most once a second, never during a change, and only where the other form has room.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "progression/character_stat.h"

#include <cstdint>

namespace Game::Character::CharacterController {
class AnimationController;
class HitEntity;
}  // namespace Game::Character::CharacterController
namespace Game::Enemy {
class BaseNPC;
}
namespace Game::GlobalComponent {
enum class TypeOfSound : std::int32_t;
}
namespace Game::Vehicle {
class VehicleStatus;
}
class DontGoThroughThings;
class InputManager;

enum class TransformerForm : std::int32_t { Robot = 0, Car = 1 };

class Transformer : public engine::Behaviour {
public:
    // Below this closing speed a contact makes no sound; from the second a car hit is a strong one.
    static constexpr float SoundSpeed = 7;
    static constexpr float StrongHitSpeed = 30;
    // A body at least this heavy is no small thing to ring against.
    static constexpr float SilentMass = 5;
    // The robot's place is looked at from this high above the ground, up to this far above.
    static constexpr float RobotCheckLift = 0.2f;
    static constexpr float RobotHeadroom = 4;

    // Once per life (until DeInit): the robot shown in `form`, the parts found, the box put away.
    void Init(TransformerForm form = TransformerForm::Robot);
    // Stops any change where it is.
    void DeInit();
    // Asks for the other form; refused during a change, within a second of the last request and
    // between DeInit and the next Init.
    void Transform();
    // The same with the car the robot comes out of (none: the current one) and whom a robot of the
    // traffic attacks afterwards.
    void Transform(engine::GameObject* existingCar, Game::Character::CharacterController::HitEntity* target);
    // Back to the robot at once, without the animation.
    void ResetToRobotForm();
    bool EnoughSpaceForCar() const;
    bool EnoughSpaceForRobot() const;

    bool Inited() const { return inited; }
    engine::GameObject* Car() const { return car.Get(); }
    float HitTimer() const { return hitTimer; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe(engine::TypeBuilder<Transformer>& t);

    bool DebugLog = false;
    TransformerForm currentForm = TransformerForm::Robot;
    // Unset: the body's skeleton with its skin, as the body finds it.
    engine::Ref<engine::GameObject> robotModel;
    engine::Ref<engine::GameObject> transformationModel;
    bool transformating = false;
    float timeToTPose = 0.3f;
    float timeToTransformation = 3.54f;
    engine::Ref<engine::GameObject> carPrefab;
    // Along the robot's right, up and forward axes.
    engine::Vector3 carOffset;
    engine::Ref<engine::BoxCollider> transformationCollider;
    bool isPlayer = false;
    float animationDirection = 1;
    int SpaceCheckMask = 0;
    float transformationTryCD = 1;

private:
    engine::Routine ToCar();
    engine::Routine ToRobot(engine::Ref<engine::GameObject> existingCar,
                            engine::Ref<Game::Character::CharacterController::HitEntity> target);
    // Out of the car (the hero through the interactions manager), beside it, and the car released.
    void LeaveCar();
    // The robot's offset from the car in the car's axes.
    engine::Vector3 OffsetFrom(const engine::Transform& axes) const;
    // Beside the car, upright, facing where the car faces.
    void PlaceBesideCar();
    // The car's status stops sharing the robot's health and the car goes back to its pool.
    void ReleaseCar();
    Game::Vehicle::VehicleStatus* CarStatus() const;
    // Whichever of the robot and its car was hurt or healed since the last look passes the value on.
    void ShareHealth();
    void PlayAtBody(Game::GlobalComponent::TypeOfSound sound) const;
    void EnableNpcController(bool enabled) const;
    void Log(const char* line) const;

    engine::Ref<engine::Animator> mainAnimator;
    engine::Ref<engine::Animator> transformAnimator;
    engine::Ref<Game::Character::CharacterController::AnimationController> mainController;
    engine::Ref<Game::Enemy::BaseNPC> baseNpc;
    engine::Vector3 trColSize;
    engine::Vector3 trColCenter;
    engine::Ref<Game::Character::CharacterController::HitEntity> owner;
    engine::Ref<DontGoThroughThings> dontGoThroughThings;
    engine::Ref<engine::GameObject> car;
    float transformationStartTime = 0;
    engine::Ref<engine::Rigidbody> rb;
    bool inited = false;
    float hitTimer = 1;
    int bigDynamicLayer = 0;
    float transformationTryTime = 0;

    engine::Ref<InputManager> input;
    // The box's authored size is read once: later lives find it shrunk to nothing.
    bool colliderMeasured = false;
    // The health the car had of its own before it took the robot's, and the value both shared at
    // the last look.
    Game::Character::Stats::CharacterStat carOwnHealth;
    float sharedHealth = 0;
    bool sharesHealth = false;
};
