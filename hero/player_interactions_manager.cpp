/*
 * Decides which vehicle the hero may get into, shows the matching buttons, answers where the hero
 * is and moves it to another place on request. Vehicles are reported through NewNearestVehicle; a
 * slowed-down update then prunes that list, stores its choice in LastDrivableVehicle and switches
 * the buttons. The driving and get-out queries read the same LastDrivableVehicle, so it must stay
 * put while the hero is inside. Button delays and teleports run as coroutines and look at the
 * state again once their wait is over.
 */
#include "hero/player_interactions_manager.h"

#include "hero/animation_controller.h"
#include "hero/dont_go_through_things.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "vehicles/drivable_vehicle.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::AnimationController;
using Game::Character::CharacterController::PlayerManager;
using Game::Vehicle::DrivableVehicle;

namespace Game::Character {

ENGINE_TYPE(PlayerInteractionsManager, Behaviour)

void SpritesForGetInButton::Describe(TypeBuilder<SpritesForGetInButton>& t) {
    t.Field("Car", &SpritesForGetInButton::Car);
    t.Field("Motorbike", &SpritesForGetInButton::Motorbike);
    t.Field("Bicycle", &SpritesForGetInButton::Bicycle);
    t.Field("Tank", &SpritesForGetInButton::Tank);
    t.Field("Copter", &SpritesForGetInButton::Copter);
    t.Field("Mech", &SpritesForGetInButton::Mech);
    t.Field("Boat", &SpritesForGetInButton::Boat);
}

void PlayerInteractionsManager::Describe(TypeBuilder<PlayerInteractionsManager>& t) {
    t.Field("MovePlayerToVehicleSpeed", &PlayerInteractionsManager::MovePlayerToVehicleSpeed);
    t.Field("RotatePlayerToVehicleSpeed", &PlayerInteractionsManager::RotatePlayerToVehicleSpeed);
    t.Field("GetInVehicleButton", &PlayerInteractionsManager::GetInVehicleButton);
    t.Field("GetInSprites", &PlayerInteractionsManager::GetInSprites);
    t.Field("GetOutVehicleButton", &PlayerInteractionsManager::GetOutVehicleButton);
    t.Field("GetInMetroButton", &PlayerInteractionsManager::GetInMetroButton);
    t.Field("TweakingTic", &PlayerInteractionsManager::TweakingTic);
    t.Field("MotocycleTweakingTime", &PlayerInteractionsManager::MotocycleTweakingTime);
    t.Field("CarTweakingTime", &PlayerInteractionsManager::CarTweakingTime);
    t.Field("HelicopterTweakingTime", &PlayerInteractionsManager::HelicopterTweakingTime);
    t.Field("WaitingPanel", &PlayerInteractionsManager::WaitingPanel);
    // The get-in and get-out buttons call these by name.
    t.Method("GetIntoVehicle", &PlayerInteractionsManager::GetIntoVehicle);
    // The method is overloaded, and the cast picks the version without arguments.
    t.Method("GetOutFromVehicle", static_cast<void (PlayerInteractionsManager::*)()>(&PlayerInteractionsManager::GetOutFromVehicle));
}

PlayerInteractionsManager* PlayerInteractionsManager::Instance() { return instance.GetOrFind(); }

CharacterController::Player* PlayerInteractionsManager::Player() {
    const PlayerManager* manager = PlayerManager::Instance();
    return manager ? manager->Player.Get() : nullptr;
}

AnimationController* PlayerInteractionsManager::animationController() {
    const PlayerManager* manager = PlayerManager::Instance();
    return manager ? manager->AnimationController.Get() : nullptr;
}

// Only a recharging weapon forbids it; without a player manager the answer is yes.
bool PlayerInteractionsManager::InteractionsAllowed() {
    const PlayerManager* manager = PlayerManager::Instance();
    return !(manager && manager->WeaponIsRecharging());
}

void PlayerInteractionsManager::Awake() { instance.Register(this); }

void PlayerInteractionsManager::Start() {
    // Created only here, which is why FixedUpdate tests it first.
    slowUpdateProc.emplace([this] { SlowUpdate(); }, SlowUpdatePeriod);
    defoultTic = TweakingTic;
}

void PlayerInteractionsManager::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

// No choice is made inside a vehicle, so LastDrivableVehicle keeps naming the one the hero sits in
// and the get-out button is not switched off.
void PlayerInteractionsManager::SlowUpdate() {
    if (!inVehicle) ChooseNearestVehicle();
}

// Null and repeated reports are ignored. A duplicate would make one vehicle count as two and miss
// the single-vehicle branch of ChooseNearestVehicle.
void PlayerInteractionsManager::NewNearestVehicle(DrivableVehicle* vehicle) {
    if (!vehicle) return;
    if (std::ranges::find(nearestVehicles, vehicle, [](const Ref<DrivableVehicle>& v) { return v.Get(); }) !=
        nearestVehicles.end()) {
        return;
    }
    nearestVehicles.emplace_back(vehicle);
}

// Only a vehicle whose AddObstacle returned true is remembered, so RemoveObstacles undoes just the
// ones that were really added here.
void PlayerInteractionsManager::AddObstacle(DrivableVehicle* vehicle) {
    if (vehicle && vehicle->AddObstacle()) vehiclesWithObstacles.emplace_back(vehicle);
}

void PlayerInteractionsManager::RemoveObstacles() {
    for (const Ref<DrivableVehicle>& vehicle : vehiclesWithObstacles) {
        if (vehicle) vehicle->RemoveObstacle();
    }
    vehiclesWithObstacles.clear();
}

// The first pass drops dead and inactive entries; the code after it dereferences the remaining
// ones without a test, so that pass has to stay first.
void PlayerInteractionsManager::ChooseNearestVehicle() {
    const CharacterController::Player* hero = Player();
    // Gone, or back in its pool (parked at the origin), a vehicle is no candidate.
    std::erase_if(nearestVehicles,
                  [](const Ref<DrivableVehicle>& v) { return !v || !v->gameObject()->activeInHierarchy(); });
    if (nearestVehicles.empty() || !InteractionsAllowed() || !hero) {
        SwitchInOutVehicleButtons(false, false, false);
        return;
    }
    const Vector3 heroPosition = hero->transform()->position();
    const auto distance = [&](const DrivableVehicle& v) {
        return Vector3::Distance(heroPosition, v.transform()->position());
    };
    // A single vehicle that cannot be entered right now falls through to the general search below.
    if (nearestVehicles.size() == 1 && nearestVehicles.front()->IsAbleToEnter()) {
        DrivableVehicle* only = nearestVehicles.front().Get();
        // The limit itself is already too far. A vehicle dropped from the list is considered again
        // only after NewNearestVehicle reports it anew.
        if (distance(*only) >= MaxDistanceToVehicle) {
            nearestVehicles.clear();
            SwitchInOutVehicleButtons(false, false, false);
        } else {
            LastDrivableVehicle = only;
            SwitchInOutVehicleButtons(true, false, false);
        }
        return;
    }
    // On this path an earlier choice and its buttons stay as they are while MoveToCar is set.
    if (hero->MoveToCar) return;
    // The nearest within reach wins; of equally near ones the later listed.
    DrivableVehicle* chosen = nullptr;
    float nearest = MaxDistanceToVehicle;
    // One pass both prunes and picks. With a reach of 10 and enterable vehicles at 4, 3, 3 and 12,
    // the third is chosen and the fourth removed. One within reach that cannot be entered stays
    // listed for the next update.
    std::erase_if(nearestVehicles, [&](const Ref<DrivableVehicle>& v) {
        const float d = distance(*v);
        if (d >= MaxDistanceToVehicle) return true;
        if (d <= nearest && v->IsAbleToEnter()) {
            chosen = v.Get();
            nearest = d;
        }
        return false;
    });
    if (chosen) {
        LastDrivableVehicle = chosen;
        SwitchInOutVehicleButtons(true, false, false);
    }
}

// The button must not be null; callers test it beforehand.
void PlayerInteractionsManager::Show(Button* button, bool shown) { button->gameObject()->SetActive(shown); }

// Sets both buttons, at once or after ButtonsDelay. The delay applies when the caller asks for it
// and also to each request made while outFromCar is set. Nothing changes for a hero with
// IsTransformer.
void PlayerInteractionsManager::SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait) {
    if (const CharacterController::Player* hero = Player(); hero && hero->IsTransformer) return;
    if (!GetInVehicleButton || !GetOutVehicleButton) {
        Debug::LogWarning("GetOutButton or GetInButton is not set", this);
        return;
    }
    currentStateForGetInButton = vehicleIn;
    // The icon comes from LastDrivableVehicle, so a caller with a new choice must store it before
    // calling.
    if (LastDrivableVehicle) SwitchSpriteOnGetInButton(LastDrivableVehicle->GetVehicleType());
    if (wait || outFromCar) {
        StartCoroutine(InVehicleButton());
        StartCoroutine(OutVehicleButton(vehicleOut));
        return;
    }
    Show(GetInVehicleButton.Get(), vehicleIn);
    Show(GetOutVehicleButton.Get(), vehicleOut);
}

Routine PlayerInteractionsManager::InVehicleButton() {
    co_await WaitForSeconds(ButtonsDelay);
    // The latest request wins, not the one this wait began with.
    if (GetInVehicleButton) Show(GetInVehicleButton.Get(), currentStateForGetInButton);
}

Routine PlayerInteractionsManager::OutVehicleButton(bool show) {
    co_await WaitForSeconds(ButtonsDelay);
    if (GetOutVehicleButton) Show(GetOutVehicleButton.Get(), show);
    // Ends the period in which requests are delayed; from here on the buttons switch at once
    // again.
    outFromCar = false;
}

// None, Any and Plane leave the present icon alone. The icon is the Image on the button's first
// child, so that child must stay first.
void PlayerInteractionsManager::SwitchSpriteOnGetInButton(VehicleType type) {
    const Ref<Sprite>* sprite = nullptr;
    switch (type) {
        case VehicleType::Car: sprite = &GetInSprites.Car; break;
        case VehicleType::Motorbike: sprite = &GetInSprites.Motorbike; break;
        case VehicleType::Bicycle: sprite = &GetInSprites.Bicycle; break;
        case VehicleType::Tank: sprite = &GetInSprites.Tank; break;
        case VehicleType::Copter: sprite = &GetInSprites.Copter; break;
        case VehicleType::Boat: sprite = &GetInSprites.Boat; break;
        case VehicleType::Mech: sprite = &GetInSprites.Mech; break;
        case VehicleType::None:
        case VehicleType::Any:
        case VehicleType::Plane: return;
    }
    Transform* button = GetInVehicleButton ? GetInVehicleButton->transform() : nullptr;
    if (!button || button->childCount() == 0) return;
    if (auto* icon = button->GetChild(0)->GetComponent<Image>()) icon->sprite = *sprite;
}

// Asks for the get-in button after the delay and lets the slow update choose again. If that update
// finds no vehicle before the delay is over, it records false and the button stays hidden.
void PlayerInteractionsManager::ResetGetInOutButtons() {
    SwitchInOutVehicleButtons(true, false, true);
    inVehicle = false;
    outFromCar = true;
    sitInVehicle = false;
}

// Call this only once a vehicle has been chosen: the link is not tested here.
bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() const { return LastDrivableVehicle->IsAbleToEnter(); }

// Asks the vehicle for its controller instead of reading inVehicle, so the two can differ for a
// while.
bool PlayerInteractionsManager::IsDrivingAVehicle() const {
    return LastDrivableVehicle && LastDrivableVehicle->Controller();
}

bool PlayerInteractionsManager::IsReplaceOnRagdollAfterAnimation() const {
    return LastDrivableVehicle && LastDrivableVehicle->GetVehicleType() == VehicleType::Motorbike;
}

// Needs a known vehicle, a hero inside it, no move to the vehicle under way and no tweakStart. A
// missing animation controller does not block it.
bool PlayerInteractionsManager::IsPossibleGetOut() const {
    const AnimationController* controller = animationController();
    return LastDrivableVehicle && !(controller && controller->tweakStart) && inVehicle && !MovePlayerToVehicle;
}

// A driven vehicle comes first, then the hips of a ragdoll, then the hero itself. Without a hero
// the result is the origin, which callers cannot tell from a real position there.
Vector3 PlayerInteractionsManager::GetPlayerPosition() const {
    if (IsDrivingAVehicle()) return LastDrivableVehicle->transform()->position();
    const CharacterController::Player* hero = Player();
    if (!hero) return Vector3::zero;
    if (hero->CurrentRagdoll()) {
        if (const Transform* hips = hero->GetRagdollHips()) return hips->position();
    }
    return hero->transform()->position();
}

// True means that the request was accepted, not that the hero has moved. A newer request replaces
// one that is still waiting.
bool PlayerInteractionsManager::TeleportPlayerToPosition(Vector3 position, Quaternion rotation) {
    if (!Player()) return false;
    if (m_TeleportCoroutine) StopCoroutine(m_TeleportCoroutine);
    m_TeleportCoroutine = StartCoroutine(TeleportRoutine(position, rotation));
    return true;
}

// The hero is turned to the identity rotation; its present heading is not kept.
bool PlayerInteractionsManager::TeleportPlayerToPosition(Vector3 position) {
    return TeleportPlayerToPosition(position, Quaternion::identity);
}

// The pose is read now, so a target that moves while the teleport waits is not followed.
bool PlayerInteractionsManager::TeleportPlayerToPosition(const Transform* target) {
    return target && TeleportPlayerToPosition(target->position(), target->rotation());
}

Routine PlayerInteractionsManager::TeleportRoutine(Vector3 position, Quaternion rotation) {
    // Looks up the hero and controller on each try, as either may change during the wait. A
    // teleport therefore holds off until the hero is out of the vehicle, done with getting in or
    // out, and no longer a ragdoll.
    const auto busy = [this] {
        const CharacterController::Player* hero = Player();
        const AnimationController* controller = animationController();
        return inVehicle || (controller && controller->IsGettingInOrOut()) || (hero && hero->CurrentRagdoll());
    };
    while (busy()) co_await WaitForSeconds(TeleportRetryPeriod);
    CharacterController::Player* hero = Player();
    if (!hero) co_return;
    // Told first (it tracks the point 1 up from there): the jump is not a pass-through to undo.
    if (auto* guard = hero->GetComponent<DontGoThroughThings>()) guard->SetPrevPostion(position);
    // Off and on again, so the body starts afresh at the new place; the hero's components put
    // their running work back in order when they are switched off.
    GameObject* body = hero->gameObject();
    body->SetActive(false);
    hero->transform()->SetPositionAndRotation(position, rotation);
    body->SetActive(true);
    co_await NextFrame();
    // Cleared a frame after the move. A request arriving in between stops this routine, which has
    // nothing left to do but this.
    m_TeleportCoroutine = {};
}

}  // namespace Game::Character
