// The one place through which the game reaches the hero and the vehicle the hero is near,
// entering, driving or leaving: the search for the nearest vehicle the hero can get into, the
// get-in and get-out buttons, the state queries and the hero's teleport. The sequences that seat the
// hero and take it out (player_interactions_manager_vehicles.cpp) set and clear `inVehicle`,
// `outFromCar`, `sitInVehicle` and `MovePlayerToVehicle`: the get-in request walks the hero to the
// door, the seat is taken with the driving controller attached, the hero slides onto the entry
// point, and once the get-in clip says so its bones blend onto the vehicle's rider skeleton.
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
    // No massacre task runs (there are none yet) and the hero's weapon is not recharging.
    static bool InteractionsAllowed();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // The slide onto the entry point.
    void Update() override;
    // The seat adjustment, after the animator wrote its pose.
    void LateUpdate() override;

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
    // Navigation obstacles on the vehicles touched while the hero walks to a car, so that its
    // path leads around them.
    void AddObstacle(Vehicle::DrivableVehicle* vehicle);
    void RemoveObstacles();

    // ---- Getting in and out (player_interactions_manager_vehicles.cpp) ----
    // The get-in button: nothing unless the offered vehicle can be entered now.
    void GetIntoVehicle();
    // Takes the seat of LastDrivableVehicle.
    void InteractionWithVehicle();
    // The get-out button (false) and the falls off two-wheelers (true).
    void GetOutFromVehicle(bool isRaggdol);
    // The get-out button's own call, which carries no argument.
    void GetOutFromVehicle() { GetOutFromVehicle(false); }
    void GetInOutCar(bool isIn);
    // The other kinds have no sequences of their own yet: they log and change nothing.
    void GetInOutMoto(bool isIn, bool isRagdoll);
    void GetInOutBike(bool isIn);
    void GetInOutTank(bool isIn);
    void GetInOutHelicopter(bool isIn);
    void GetInOutMech(bool isIn);
    void MovePlayerToVehicleFunction();
    // Bone blending: character toward sample, at once when tic is 1 or more.
    static void MoveCharacterToSitPosition(engine::Transform* character, engine::Transform* sample, float tic);
    static void TweakingSkeleton(engine::Transform* character, engine::Transform* sample, float tic);
    // The hero's skeleton to the vehicle's rider place and back.
    void SwitchSkeletons(bool on, bool isAnimatorRebind);
    // The hero died in its seat: out of the vehicle, as a ragdoll for the kinds that throw it.
    void DieInCar();
    // Seated or out at once, for the robot form and the hero switch; the exit gives the vehicle
    // left, none when the hero sits in no vehicle.
    void InstantEnterVehicle(Vehicle::DrivableVehicle* vehicle, bool isTransformer);
    Vehicle::DrivableVehicle* InstantExitVehicle(bool isTransformer);
    engine::Transform* GetDriverHips(Vehicle::DrivableVehicle* vehicle);
    // The hero's hips back under its own skeleton, in the pose they left it with.
    void ResetCharacterHipsPlace();
    // Entry point `index` of the vehicle, else its main one (0), else none.
    static engine::Transform* EntryPoint(const Vehicle::DrivableVehicle& vehicle, std::size_t index);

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
    // The rider skeleton: the child "metarig" of the controller's rider skeleton.
    engine::Transform* RiderSkeleton(Vehicle::DrivableVehicle* vehicle) const;
    void KeepCharacterPose();
    void SeatAdjustment();
    void NoSequence(VehicleType type) const;

    // A bone's local pose, kept while the hips ride in a vehicle.
    struct BonePose {
        engine::Ref<engine::Transform> bone;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
    };

    static inline SceneSingleton<PlayerInteractionsManager> instance{"PlayerInteractionsManager"};

    engine::Coroutine m_TeleportCoroutine;
    engine::Ref<engine::Transform> skeletonOfCharacter;
    engine::Ref<engine::Transform> characterHips;
    engine::Ref<engine::Transform> skeletonInVehicle;
    engine::Ref<engine::Transform> driverHips;
    float defoultTic = 0.2f;
    float tweakTimer = 0;
    float tweakTimeOut = 0;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> vehiclesWithObstacles;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> nearestVehicles;
    std::vector<BonePose> characterPose;
    bool currentStateForGetInButton = false;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Character
