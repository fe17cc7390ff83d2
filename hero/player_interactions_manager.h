// The one place through which the game reaches the hero and the vehicle the hero is near,
// entering, driving or leaving: the search for the nearest vehicle the hero can get into, the
// get-in and get-out buttons, the state queries and the hero's teleport. The sequences that seat the hero and take it out set
// and clear `inVehicle`, `outFromCar`, `sitInVehicle` and `MovePlayerToVehicle`.
#pragma once

#include "core/scene_singleton.h"
#include "core/slow_update_proc.h"
#include "input/vehicle_type.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <optional>
#include <vector>

namespace Game::Vehicle {
class DrivableVehicle;
}
namespace Game::Character::CharacterController {
class AnimationController;
class Player;
}  // namespace Game::Character::CharacterController

namespace Game::Character {

// The get-in button's icon for each kind of vehicle.
struct SpritesForGetInButton {
    engine::Ref<engine::Sprite> Car;
    engine::Ref<engine::Sprite> Motorbike;
    engine::Ref<engine::Sprite> Bicycle;
    engine::Ref<engine::Sprite> Tank;
    engine::Ref<engine::Sprite> Copter;
    engine::Ref<engine::Sprite> Mech;
    engine::Ref<engine::Sprite> Boat;

    static void Describe(engine::TypeBuilder<SpritesForGetInButton>& t);
};

class PlayerInteractionsManager : public engine::Behaviour {
public:
    // A vehicle this far from the hero or farther is no longer offered.
    static constexpr float MaxDistanceToVehicle = 6.0f;
    // The search runs this often, in seconds.
    static constexpr float SlowUpdatePeriod = 0.1f;
    // After a delayed button change the buttons follow this much later, in game seconds.
    static constexpr float ButtonsDelay = 5.0f;
    // A teleport waits this long between tests of whether the hero can be moved.
    static constexpr float TeleportRetryPeriod = 0.25f;

    // The registered manager, else the first one in the scene (then registered); none without one.
    static PlayerInteractionsManager* Instance();

    // The current hero and its locomotion; none without a hero manager.
    static CharacterController::Player* Player();
    static CharacterController::AnimationController* animationController();
    engine::Transform* SkeletonOfCharacter() const { return skeletonOfCharacter.Get(); }
    engine::Transform* CharacterHips() const { return characterHips.Get(); }
    engine::Transform* SkeletonInVehicle() const { return skeletonInVehicle.Get(); }
    engine::Transform* DriverHips() const { return driverHips.Get(); }
    // No massacre task runs and the hero's weapon is not recharging. Neither exists yet, so true.
    static bool InteractionsAllowed() { return true; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // A vehicle the hero's sensor has inside its trigger, listed once.
    void NewNearestVehicle(Vehicle::DrivableVehicle* vehicle);
    void ClearNearestVehicle() { nearestVehicles.clear(); }
    // Offers the nearest listed vehicle the hero can get into; far ones leave the list.
    void ChooseNearestVehicle();
    // Shows or hides the two buttons, at once or (wait, or just out of a car) 5 s later.
    void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
    void SwitchSpriteOnGetInButton(VehicleType type);
    // The driven vehicle is gone: the hero is out, and the get-in button comes back later.
    void ResetGetInOutButtons();

    bool IsAbleToInteractWithVehicle() const;
    bool IsDrivingAVehicle() const;
    bool IsReplaceOnRagdollAfterAnimation() const;
    bool IsPossibleGetOut() const;
    // The driven vehicle's position, else the hero's ragdoll hips while it lies, else the hero's.
    engine::Vector3 GetPlayerPosition() const;
    // Moves the hero once it is out of any vehicle and on its feet. True when the move is
    // scheduled (it may happen later); false without a hero.
    bool TeleportPlayerToPosition(engine::Vector3 position, engine::Quaternion rotation);
    bool TeleportPlayerToPosition(engine::Vector3 position);
    bool TeleportPlayerToPosition(const engine::Transform* target);

    const std::vector<engine::Ref<Vehicle::DrivableVehicle>>& NearestVehicles() const { return nearestVehicles; }
    bool CurrentStateForGetInButton() const { return currentStateForGetInButton; }

    static void Describe(engine::TypeBuilder<PlayerInteractionsManager>& t);

    engine::Ref<Vehicle::DrivableVehicle> LastDrivableVehicle;
    float MovePlayerToVehicleSpeed = 10;
    float RotatePlayerToVehicleSpeed = 1;
    bool MovePlayerToVehicle = false;
    // Its first child carries the icon image.
    engine::Ref<engine::Button> GetInVehicleButton;
    SpritesForGetInButton GetInSprites;
    engine::Ref<engine::Button> GetOutVehicleButton;
    engine::Ref<engine::Button> GetInMetroButton;
    float TweakingTic = 0.2f;
    float MotocycleTweakingTime = 2;
    float CarTweakingTime = 2;
    float HelicopterTweakingTime = 1;
    bool forceEnter = false;
    bool outFromCar = false;
    bool inVehicle = false;
    // The hero has settled into the seat of the vehicle it is in.
    bool sitInVehicle = false;
    engine::Ref<engine::GameObject> WaitingPanel;

private:
    void SlowUpdate();
    engine::Routine InVehicleButton();
    engine::Routine OutVehicleButton(bool show);
    engine::Routine TeleportRoutine(engine::Vector3 position, engine::Quaternion rotation);
    static void Show(engine::Button* button, bool shown);

    static inline SceneSingleton<PlayerInteractionsManager> instance{"PlayerInteractionsManager"};

    engine::Coroutine m_TeleportCoroutine;
    engine::Ref<engine::Transform> skeletonOfCharacter;
    engine::Ref<engine::Transform> characterHips;
    engine::Ref<engine::Transform> skeletonInVehicle;
    engine::Ref<engine::Transform> driverHips;
    float defoultTic = 0.2f;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> nearestVehicles;
    bool currentStateForGetInButton = false;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Character
