/*
 * Keeps track of the hero in play and swaps its body. Waking records the scene's hero as both
 * default and current, and starting then switches to the stored hero. A switch leaves special
 * forms, retires the old body, instantiates the template at the same pose, and reads the new parts
 * from its PlayerSetuperHelper before camera, UI and powers are set up. The default body is only
 * deactivated, so the way back enables it again instead of building a new one. The remaining
 * methods answer questions about the current hero, such as line of sight, what to target and
 * whether its gun is reloading.
 */
#include "hero/player_manager.h"

#include "camera/camera_collision.h"
#include "camera/camera_manager.h"
#include "camera/camera_mode.h"
#include "combat/driver_status.h"
#include "combat/ragdoll_status.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_manager.h"
#include "hero/animation_controller.h"
#include "hero/entity_manager.h"
#include "hero/hit_entity.h"
#include "hero/player.h"
#include "hero/player_initializer.h"
#include "hero/player_interactions_manager.h"
#include "hero/player_setuper.h"
#include "hero/player_setuper_helper.h"
#include "hero/stuff_helper.h"
#include "hero/stuff_manager.h"
#include "hero/super_kick.h"
#include "hero/transformer.h"
#include "platform/prefs.h"
#include "vehicles/drivable_vehicle.h"

#include <array>
#include <string>

using namespace engine;

namespace Game::Character::CharacterController {

ENGINE_TYPE(PlayerSetuperHelper, Component)
ENGINE_TYPE(PlayerManager, Behaviour)

namespace {

// By CHARACTER_TYPE value.
constexpr std::array<const char*, HERODATA::kCount> kHeroTemplates = {
    "Heroes/PlayerSpider", "Heroes/PlayerCaptain", "Heroes/PlayerBW",  "Heroes/PlayerVora",    "Heroes/PlayerIron",
    "Heroes/PlayerDoctor", "Heroes/PlayerScarlet", "Heroes/PlayerCM", "Heroes/PlayerSpider3", "Heroes/PlayerVude"};
// Used for an index outside the table, so a bad stored value still yields a hero.
constexpr const char* kFallbackHeroTemplate = "Heroes/PlayerCaptain";
// The configuration ResetPlayer restores; it has the same name as the initial CollisionConfigName
// of a PlayerSetuperHelper.
constexpr const char* kDefaultCollisionConfig = "Default";

// Does nothing when the scene has no weapon manager.
void ResetShootSFX() {
    if (Weapons::WeaponManager* weapons = Weapons::WeaponManager::Instance()) weapons->ResetShootSFX();
}

}  // namespace

void PlayerSetuperHelper::Describe(TypeBuilder<PlayerSetuperHelper>& t) {
    t.Field("PlayerScript", &PlayerSetuperHelper::PlayerScript);
    t.Field("WeaponController", &PlayerSetuperHelper::WeaponController);
    t.Field("AnimationController", &PlayerSetuperHelper::AnimationController);
    t.Field("Initializer", &PlayerSetuperHelper::Initializer);
    t.Field("CameraModeType", &PlayerSetuperHelper::CameraModeType);
    t.Field("CollisionConfigName", &PlayerSetuperHelper::CollisionConfigName);
    t.Field("Rope", &PlayerSetuperHelper::Rope);
    t.Field("SuperFly", &PlayerSetuperHelper::SuperFly);
    t.Field("SuperKick", &PlayerSetuperHelper::SuperKick);
    t.Field("TransformationControlsPanels", &PlayerSetuperHelper::TransformationControlsPanels);
}

// The default body, its ragdoll copy and its description are not listed here, because
// SetDefualtPlayer finds or makes them at run time.
void PlayerManager::Describe(TypeBuilder<PlayerManager>& t) {
    t.Field("DefaulAnimationController", &PlayerManager::DefaulAnimationController);
    t.Field("DefaulPlayer", &PlayerManager::DefaulPlayer);
    t.Field("PlayerSignlineMask", &PlayerManager::PlayerSignlineMask);
    t.Field("PlayerSignlineRadius", &PlayerManager::PlayerSignlineRadius);
    t.Field("Player", &PlayerManager::Player);
    t.Field("AnimationController", &PlayerManager::AnimationController);
}

PlayerManager* PlayerManager::Instance() { return instance.GetOrFind(); }

const char* PlayerManager::HeroTemplatePath(int characterType) {
    // The index can come straight from the preferences, so it is checked before the table is read:
    // -1 gives the captain, 0 gives "Heroes/PlayerSpider" and 4 gives "Heroes/PlayerIron".
    if (characterType < 0 || characterType >= HERODATA::kCount) return kFallbackHeroTemplate;
    return kHeroTemplates[static_cast<std::size_t>(characterType)];
}

void PlayerManager::Awake() {
    // Registered first, so that code run by the hero's initialiser below can already reach this
    // manager through Instance().
    instance.Register(this);
    SetDefualtPlayer();
}

void PlayerManager::Start() {
    // A scene hero without a description is a bare body: there are no UI links to hand over.
    if (!defaultHelper) return;
    // With nothing stored the index is 0, the first table entry, not the fallback captain. The
    // cast does not check the value; HeroTemplatePath does.
    ChangeCharacter(static_cast<HERODATA::CHARACTER_TYPE>(Prefs::GetInt(PlayerIndexKey, 0)));
}

void PlayerManager::ChangeCharacter(HERODATA::CHARACTER_TYPE type) {
    if (const GameObject* hero = Resources::Load<GameObject>(HeroTemplatePath(static_cast<int>(type)))) SwitchPlayer(hero);
}

// Needs a current body: it is dereferenced without a check, and both callers return early when
// there is none.
void PlayerManager::LeaveSpecialForms() {
    if (auto* transformer = currPlayerInstance->GetComponent<Transformer>(); transformer && transformer->currentForm == TransformerForm::Car) {
        transformer->ResetToRobotForm();
    }
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance(); interactions && interactions->inVehicle) {
        interactions->InstantExitVehicle(false);
    }
    if (Player) Player->ResetRagdoll();
}

void PlayerManager::SwitchPlayer(const GameObject* heroTemplate) {
    // There is no current body when the scene had no hero to record; then there is no pose to
    // place a new one at.
    if (!heroTemplate || !currPlayerInstance) return;
    if (!defaultHelper) {
        Debug::LogError("PlayerManager: the scene's hero has no PlayerSetuperHelper to take the UI from", this);
        return;
    }
    // Both descriptions are checked before anything is changed, so a refused template leaves the
    // current hero as it was. The check also lets the code below use the copy's description
    // without testing it.
    if (!heroTemplate->GetComponent<PlayerSetuperHelper>()) {
        Debug::LogError("PlayerManager: the hero template " + heroTemplate->name() + " has no PlayerSetuperHelper", this);
        return;
    }
    // Done while the old body still exists and before its pose is read, so the new hero takes the
    // pose that holds after the vehicle or car form is left.
    LeaveSpecialForms();
    // Taken before the old body goes: the new one stands where it stood.
    const Transform* old = currPlayerInstance->transform();
    const Vector3 position = old->position();
    const Quaternion rotation = old->rotation();
    // Player still points at the old hero here; it is reassigned further down, so this cannot move
    // below that.
    Extras::EntityManager::Instance().UnregisterPlayer(Player.Get());
    if (IsOriginalPlayer()) {
        // Kept for ResetPlayer, which needs this very body. A switched-in body has no further use
        // and is destroyed.
        defaultPlayerInstance->SetActive(false);
    } else {
        ResetShootSFX();
        Destroy(currPlayerInstance.Get());
    }

    GameObject* hero = Instantiate(heroTemplate, position, rotation);
    currPlayerInstance = hero;
    CurrentStuffHelper = hero->GetComponent<::StuffHelper>();
    auto* description = hero->GetComponent<PlayerSetuperHelper>();
    Player = description->PlayerScript;
    // Both references move to the new body, so after a switch DefaultWeaponController is the
    // current hero's controller and not the first body's.
    WeaponController = DefaultWeaponController = description->WeaponController;
    AnimationController = description->AnimationController;

    // Clears playerRagdollInstance, so a hero without a ragdoll template ends up with none rather
    // than with its predecessor's.
    DropRagdollCopy();
    if (Player && Player->Ragdoll) {
        playerRagdollInstance = Instantiate(Player->Ragdoll.Get());
        playerRagdollInstance->SetActive(false);
    }

    // Runs after the fields above are filled, so set-up code that asks this manager for the
    // current hero gets the new one.
    SetUpCurrent(description);
    if (CameraManager* cameras = CameraManager::Instance()) {
        const CameraMode* start = cameras->ActivateModeOnStart.Get();
        // The scene's start mode is replaced only when it is missing or of another type. If both
        // are ThirdPerson, the mode object already chosen stays.
        if (!start || start->Type() != description->CameraModeType) {
            if (CameraMode* mode = cameras->FindCameraModeByType(description->CameraModeType)) {
                cameras->ActivateModeOnStart = mode;
            } else {
                Debug::LogWarning(std::string("PlayerManager: no ") + ToString(description->CameraModeType) + " camera mode for " +
                                      heroTemplate->name() + "; the start mode stays",
                                  this);
            }
        }
        if (CameraCollision* collision = CameraCollision::Instance()) collision->SetCollisionConfig(description->CollisionConfigName);
        // Comes after the start mode and the collision configuration have been chosen, so the
        // reset works with the new hero's values.
        cameras->ResetCameraMode();
    }
    if (auto* kick = hero->GetComponentInChildren<Character::SuperKick>(true)) kick->Reset();
    if (StuffManager* stuff = StuffManager::Instance()) stuff->Init();
}

void PlayerManager::ResetPlayer() {
    // The current body needs its own test, since IsOriginalPlayer is also false when there is
    // none.
    if (IsOriginalPlayer() || !defaultPlayerInstance || !defaultHelper || !currPlayerInstance) return;
    LeaveSpecialForms();
    const Transform* current = currPlayerInstance->transform();
    // Rebuilding the rotation from the forward direction drops any roll: a body tilted 20 degrees
    // sideways comes back without that tilt. SwitchPlayer copies the full rotation instead.
    defaultPlayerInstance->transform()->SetPositionAndRotation(current->position(), Quaternion::LookRotation(current->forward()));
    ResetShootSFX();
    // Must precede both the Destroy and the reassignment of Player, as the entity to remove is the
    // switched-in hero.
    Extras::EntityManager::Instance().UnregisterPlayer(Player.Get());
    Destroy(currPlayerInstance.Get());
    currPlayerInstance = defaultPlayerInstance;
    // Enabled again, the default body's parts register as the current ones.
    defaultPlayerInstance->SetActive(true);

    Player = defaultHelper->PlayerScript;
    WeaponController = DefaultWeaponController = defaultHelper->WeaponController;
    AnimationController = defaultHelper->AnimationController;
    CurrentStuffHelper = DefaultStuffHelper;

    DropRagdollCopy();
    // The drop has just cleared the reference and left the default copy inactive, so it is only
    // pointed at again, not rebuilt.
    playerRagdollInstance = defaultRagdollInstance;

    SetUpCurrent(defaultHelper.Get());
    if (CameraManager* cameras = CameraManager::Instance()) {
        // Undoes the start mode a switch may have written into the camera manager.
        cameras->ActivateModeOnStart = defaulCameraMode;
        cameras->ResetCameraMode();
    }
    if (CameraCollision* collision = CameraCollision::Instance()) collision->SetCollisionConfig(kDefaultCollisionConfig);
    if (auto* kick = defaultPlayerInstance->GetComponentInChildren<Character::SuperKick>(true)) kick->Reset();
}

void PlayerManager::DropRagdollCopy() {
    // The default copy is spared because it is made once and used again after each return.
    if (playerRagdollInstance && playerRagdollInstance != defaultRagdollInstance) Destroy(playerRagdollInstance.Get());
    if (defaultRagdollInstance) defaultRagdollInstance->SetActive(false);
    playerRagdollInstance = nullptr;
}

// The links are handed over before the initialiser runs, so it finds the UI already wired. On a
// return the description is the default one itself.
void PlayerManager::SetUpCurrent(PlayerSetuperHelper* description) {
    Tools::PlayerSetuper::SetUpManagers(description);
    Tools::PlayerSetuper::SetUpUI(description, defaultHelper.Get());
    if (description->Initializer) description->Initializer->Initialaize();
}

bool PlayerManager::IsGettingInOrOut() const { return AnimationController && AnimationController->IsGettingInOrOut(); }

void PlayerManager::SetDefualtPlayer() {
    CharacterController::Player* hero = FindObjectOfType<CharacterController::Player>();
    if (!hero) {
        Debug::LogError("PlayerManager: the scene has no hero", this);
        return;
    }
    // Default and current start out as the same objects, which is what makes PlayerIsDefault and
    // IsOriginalPlayer true until the first switch.
    Player = DefaulPlayer = hero;
    AnimationController = DefaulAnimationController = hero->GetComponent<CharacterController::AnimationController>();
    WeaponController = DefaultWeaponController = hero->GetComponent<Weapons::WeaponController>();
    CurrentStuffHelper = DefaultStuffHelper = hero->GetComponent<::StuffHelper>();
    defaultPlayerInstance = currPlayerInstance = hero->gameObject();
    // Made now, so that the first knock-down does not build a ragdoll in the middle of play.
    if (!defaultRagdollInstance && hero->Ragdoll) {
        // The guard around this keeps the one copy when the method runs again, as it can through
        // GetDefaultHelper.
        defaultRagdollInstance = playerRagdollInstance = Instantiate(hero->Ragdoll.Get());
        DefaultRagdollStuffHelper = defaultRagdollInstance->GetComponent<::StuffHelper>();
        // The ragdoll copy takes the body's default clothes, so the two share the same starting
        // outfit.
        if (DefaultRagdollStuffHelper && DefaultStuffHelper) DefaultRagdollStuffHelper->DefaultClotheses = DefaultStuffHelper->DefaultClotheses;
    }
    if (defaultRagdollInstance) defaultRagdollInstance->SetActive(false);
    defaultHelper = hero->GetComponent<PlayerSetuperHelper>();
    if (defaultHelper && defaultHelper->Initializer) defaultHelper->Initializer->Initialaize();
    // Remembered now, before a switch can overwrite ActivateModeOnStart; ResetPlayer puts it back.
    if (CameraManager* cameras = CameraManager::Instance()) defaulCameraMode = cameras->ActivateModeOnStart;
}

bool PlayerManager::OnPlayerSignline(const Transform* target) const {
    if (!Player || !target) return false;
    // A hit means something on the mask stands in the way, hence the negation.
    return !Physics::Linecast(Player->transform()->position(), target->position(), PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity* target) const {
    return OnPlayerSignline(target, PlayerSignlineRadius);
}

bool PlayerManager::OnPlayerSignline(const HitEntity* target, float maxDistance) const {
    if (!Player || !target) return false;
    const Vector3 from = Player->transform()->position() + Player->NPCShootVectorOffset();
    const Vector3 to = target->transform()->position() + target->NPCShootVectorOffset();
    const Vector3 way = to - from;
    // With a limit of 50, a target 80 away is tested over the first 50 only, while one 20 away is
    // tested over 20, so things behind it do not count.
    const float distance = Mathf::Min(way.magnitude(), maxDistance);
    return !Physics::Raycast(from, way.normalized(), distance, PlayerSignlineMask);
}

HitEntity* PlayerManager::PlayerAsTarget() const {
    if (!Player) return nullptr;
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    if (interactions && interactions->inVehicle && interactions->LastDrivableVehicle) {
        // Returned as it is, so the result is null when the vehicle has no current driver status.
        return interactions->LastDrivableVehicle->CurrentDriver.Get();
    }
    if (GameObject* ragdoll = Player->CurrentRagdoll()) {
        // A ragdoll without a status falls through to the hero itself.
        if (auto* status = ragdoll->GetComponentInChildren<Enemy::RagdollStatus>()) return status;
    }
    return Player.Get();
}

bool PlayerManager::WeaponIsRecharging() const {
    const Weapons::Weapon* weapon = WeaponController ? WeaponController->CurrentWeapon() : nullptr;
    // The cast gives null for no weapon and for a weapon that is not ranged, so both count as not
    // recharging.
    const auto* gun = dynamic_cast<const Weapons::RangedWeapon*>(weapon);
    return gun && gun->IsRecharging;
}

GameObject* PlayerManager::PlayerRagdoll() {
    // Covers a hero whose copy is gone or was never made; the result is null when it has no
    // ragdoll template.
    if (!playerRagdollInstance && Player && Player->Ragdoll) playerRagdollInstance = Instantiate(Player->Ragdoll.Get());
    return playerRagdollInstance.Get();
}

PlayerSetuperHelper* PlayerManager::GetDefaultHelper() {
    // Lets a caller ask before Awake has run. The retry records the hero afresh and runs its
    // initialiser.
    if (!defaultHelper) SetDefualtPlayer();
    return defaultHelper.Get();
}

}  // namespace Game::Character::CharacterController
