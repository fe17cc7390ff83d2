/*
 * Steers the crosshair and turns shots into hit records. A timer set in Start repeats
 * UpdateAutoAim, which picks the target under the rest point; Update then glides the crosshair
 * toward it or back to rest. ShootFromCamera reads where the crosshair is now, finds the world
 * point under it and aims the gun there, so auto-aim bends a shot by moving the crosshair. Shots
 * that can be aimed end in CastWithRay, which judges the hit. They all fill the one castResult, so
 * a returned reference must be read or copied before the next shot.
 */
#include "hero/target_manager.h"

#include "camera/camera_manager.h"
#include "combat/ranged_weapon.h"
#include "combat/weapon_controller.h"
#include "core/base_profile.h"
#include "hero/factions_manager.h"
#include "hero/hit_entity.h"
#include "hero/player.h"
#include "hero/player_manager.h"
#include "vehicles/vehicle_status.h"

#include <span>

using namespace engine;

namespace Game::Character::CharacterController {

void TargetManager::Awake() {
    instance.Register(this);
    // CastWithRay shifts 1 by this number to build its mask, so it has to be resolved before the
    // first shot; the initial -1 is no valid shift.
    chatacterLayerNumber = LayerMask::NameToLayer("Character");
}

void TargetManager::Start() {
    if (PlayerManager* players = PlayerManager::Instance()) player = players->Player;
    castResult = CastResult{};
    // A camera assigned beforehand wins; the manager's is only a fallback.
    if (!Camera) {
        if (CameraManager* cameras = CameraManager::Instance()) Camera = cameras->ViewCamera.Get();
    }
    if (!CrosshairImage) Debug::LogWarning("Crosshair Image is not set!", this);
    if (CrosshairImage && CrosshairStart) {
        // Goal and glide both start at rest, so the first frames don't sweep in from the screen's
        // corner.
        crosshairImagePosition = CrosshairStart->position();
        ropeAimPosition = crosshairImagePosition;
        InvokeRepeating("UpdateAutoAim", 0, aimingUpdateRate);
        LoadAutoAim();
    } else {
        // Without an image and a rest point no probe is scheduled, and the stored setting isn't
        // loaded.
        UseAutoAim = false;
    }
}

float TargetManager::FarClip() const {
    return Camera ? Camera->farClipPlane : 1000.0f;
}

// Prefers the placed marker, then the middle of the camera's picture: 1920 by 1080 pixels give
// (960, 540).
Vector2 TargetManager::RestPoint() const {
    if (CrosshairStart) return CrosshairStart->position();
    if (!Camera) return Vector2::zero;
    return {Camera->pixelWidth() * 0.5f, Camera->pixelHeight() * 0.5f};
}

// UpdateAutoAim clears the target but leaves the old offset behind, so the offset counts only
// while there is a target.
Vector3 TargetManager::TargetLocalOffset() const {
    // The entity hands its offset over already turned into its own axes.
    return AutoAimTarget ? autoAimOffset : Vector3::zero;
}

Vector2 TargetManager::CurrCrosshairPosition() const {
    return CrosshairImage ? CrosshairImage->rectTransform()->position() : RestPoint();
}

// --- the switch ---

void TargetManager::LoadAutoAim() {
    UseAutoAim = BaseProfile::ResolveValue(AutoAimKey, true);
    // Set without notifying, so a listener that calls ChangeAutoAim can't flip the setting
    // straight back.
    if (AutoAimToggle) AutoAimToggle->SetIsOnWithoutNotify(UseAutoAim);
}

void TargetManager::SaveAutoAim() const {
    BaseProfile::StoreValue(UseAutoAim, AutoAimKey);
}

void TargetManager::ChangeAutoAim() {
    UseAutoAim = !UseAutoAim;
    if (AutoAimToggle) AutoAimToggle->SetIsOnWithoutNotify(UseAutoAim);
    // With auto-aim off, Update no longer moves the image, which would stay wherever the glide
    // left it. With it on, the next Update overwrites this position.
    if (CrosshairImage && CrosshairStart) CrosshairImage->rectTransform()->SetPosition(CrosshairStart->position());
    SaveAutoAim();
}

// --- the crosshair ---

void TargetManager::UpdateAutoAim() {
    // Cleared first, so each early return below leaves no target rather than the previous one.
    AutoAimTarget = nullptr;
    if (!isActiveAndEnabled() || !Camera) return;
    // The probe goes through the rest point, not the moved crosshair, so a crosshair drawn onto a
    // target doesn't influence the next choice.
    const Vector2 rest = RestPoint();
    const Ray ray = Camera->ScreenPointToRay({rest.x, rest.y, 0});
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, FarClip(), AimingLayerMask)) return;
    HitEntity* entity = hit.collider->GetComponent<HitEntity>();
    // Factions are not compared here; IsEnemyOf does that when a shot lands.
    if (!entity || entity->IsDead()) return;
    AutoAimTarget = entity->transform();
    autoAimOffset = entity->NPCShootVectorOffset();
}

void TargetManager::Update() {
    // A share of the remaining way: at speed 1 and a frame of 0.02 s, a goal 100 pixels off is
    // approached by 2 pixels. The clamp keeps a long frame from overshooting.
    const float blend = Mathf::Clamp01(autoAimPositioningSpeed * Time::deltaTime());
    ropeAimPosition = Vector2::Lerp(ropeAimPosition, crosshairImagePosition, blend);
    if (!CrosshairImage) return;
    if (UseAutoAim) CrosshairImage->rectTransform()->SetPosition(ropeAimPosition);
    // Runs after the glide, so the goal it sets takes effect in the next frame.
    UpdateCrosshair();
}

void TargetManager::UpdateCrosshair() {
    Image* image = CrosshairImage.Get();
    // While hidden, the goal is not refreshed and the glide continues toward the last one.
    if (HideCrosshair) {
        if (image->enabled()) image->SetEnabled(false);
        return;
    }
    if (!image->enabled()) image->SetEnabled(true);
    // Goal and colour go back to their resting values each frame, so losing the target needs no
    // extra step to undo them.
    crosshairImagePosition = RestPoint();
    image->color = CrosshairColor;
    if (!AutoAimTarget) return;
    if (MoveCrosshair && Camera) {
        const Vector3 screen = Camera->WorldToScreenPoint(AutoAimTarget->position() + TargetLocalOffset());
        // Behind the camera the projection comes out mirrored: the crosshair stays at rest.
        if (screen.z > 0) crosshairImagePosition = {screen.x, screen.y};
    }
    // Only the colour depends on UseAutoAim. The goal above follows the target either way, and
    // with it the rope's aim point.
    if (ColorCrosshair && UseAutoAim) image->color = Color::red;
}

// --- the shot casts ---

Ray TargetManager::GetCameraScreenPointToRay() const {
    if (!Camera) return Ray{};
    const Vector2 rest = RestPoint();
    return Camera->ScreenPointToRay(Vector3{rest.x, rest.y, 0});
}

// Takes the first thing on the ray through the rest point without looking past the owner, unlike
// the shot casts. With nothing hit it gives the point at the far clip distance.
Vector3 TargetManager::GetHitPointFromCamera() const {
    const Ray ray = GetCameraScreenPointToRay();
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, FarClip(), ShootingLayerMask)) return hit.point;
    return ray.GetPoint(FarClip());
}

// Overwrites all of castResult, so nothing from an earlier shot survives. The direction falls back
// from the camera to the owner to world forward, so the caller gets a usable vector in each case.
CastResult& TargetManager::Miss(HitEntity* owner, const char* why) {
    Debug::LogError(why, this);
    const Vector3 from = owner ? owner->transform()->position() : Vector3::zero;
    const Vector3 along = Camera ? Camera->transform()->forward() : (owner ? owner->transform()->forward() : Vector3::forward);
    castResult.TargetType = TargetType::None;
    castResult.TargetObject = nullptr;
    castResult.HitEntity = nullptr;
    castResult.HitVector = along;
    castResult.RayLength = 0;
    castResult.HitPosition = from;
    return castResult;
}

CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Vector3 scatterVector, Weapons::RangedWeapon* customWeapon) {
    // This overload needs a weapon for its AttackDistance and doesn't fall back to the player's
    // gun.
    if (!customWeapon) return Miss(owner, "A shot from the camera without a weapon");
    Vector3 direction;
    return ShootFromCamera(owner, scatterVector, direction, customWeapon->AttackDistance, customWeapon, false);
}

// Works in two casts: the first, from the camera, finds what the crosshair covers, and the second
// flies from the gun toward that point. This makes up for the gap between camera and gun.
// shotDirVector is written on each path, a miss included.
CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Vector3 scatterVector, Vector3& shotDirVector,
                                           float maxShotDistance, Weapons::RangedWeapon* customWeapon,
                                           bool humanoidShoot) {
    if (maxShotDistance <= 0) maxShotDistance = FarClip();
    Weapons::RangedWeapon* weapon = customWeapon;
    if (!weapon && player && player->weaponController) {
        // A current weapon that is not a RangedWeapon casts to null, which ends as a miss below
        // for want of a muzzle.
        weapon = dynamic_cast<Weapons::RangedWeapon*>(player->weaponController->CurrentWeapon());
    }
    Transform* muzzle = weapon ? weapon->Muzzle.Get() : nullptr;
    if (!muzzle || !Camera) {
        CastResult& miss = Miss(owner, "A shot from the camera without a gun's muzzle or a camera");
        shotDirVector = miss.HitVector;
        return miss;
    }

    const Vector2 crosshair = CurrCrosshairPosition();
    const Ray aimRay = Camera->ScreenPointToRay({crosshair.x, crosshair.y, 0});
    RaycastHit hit;
    const Vector3 aimPoint = CastPastOwner(owner, aimRay.origin(), aimRay.direction(), FarClip(), ShootingLayerMask, hit)
                                 ? hit.point
                                 : aimRay.GetPoint(FarClip());

    Vector3 origin = muzzle->position();
    if (humanoidShoot && owner) {
        // At gun height on the owner's own axis, shifted sideways like the muzzle.
        const Transform* body = owner->transform();
        // Only the sideways part of the muzzle is kept: a muzzle at (0.3, 1.4, 0.8) in the body's
        // axes with a hold height of 1 gives an origin of (0.3, 1, 0).
        const float side = body->InverseTransformPoint(muzzle->position()).x;
        origin = body->TransformPoint({side, HumanoidWeaponHoldPosition.y, 0});
    }
    Vector3 direction = (aimPoint - origin).normalized();
    // A negative dot product means the aim point lies behind the muzzle, as when something stands
    // between camera and gun. The shot then follows the camera instead of flying backwards.
    if (!weapon->IgnoreMuzzleDirection && Vector3::Dot(direction, muzzle->forward()) < 0) {
        direction = Camera->transform()->forward();
    }
    // Scatter is added to a unit vector, so its length sets the spread: 0.1 at right angles turns
    // the shot by about 5.7 degrees.
    shotDirVector = (direction + scatterVector).normalized();
    return CastWithRay(owner, Ray{origin, shotDirVector}, maxShotDistance);
}

CastResult& TargetManager::ShootAt(HitEntity* owner, Vector3 direction, float maxShootDistance) {
    // The hold position is added in world axes and doesn't turn with the owner.
    const Vector3 from = (owner ? owner->transform()->position() : Vector3::zero) + HumanoidWeaponHoldPosition;
    return ShootFromAt(owner, from, direction, maxShootDistance);
}

CastResult& TargetManager::ShootFromAt(HitEntity* owner, Vector3 fromPos, Vector3 direction, float maxShootDistance) {
    return CastWithRay(owner, Ray{fromPos, direction.normalized()}, maxShootDistance);
}

// Anyone not Friendly counts as an enemy, neutral relations included. Without an owner or a
// factions manager, each live entity does.
bool TargetManager::IsEnemyOf(HitEntity* owner, HitEntity* entity) const {
    if (!entity || entity == owner || entity->IsDead()) return false;
    if (!owner || !FactionsManager::HasInstance()) return true;
    return FactionsManager::Instance().GetRelations(owner->Faction, entity->Faction) != Relations::Friendly;
}

// Scans the filled part of the buffer for the smallest distance, so the order of the hits doesn't
// matter. On false, hit is left untouched.
bool TargetManager::CastPastOwner(const HitEntity* owner, Vector3 origin, Vector3 direction, float distance,
                                  int layerMask, RaycastHit& hit) {
    const int n = Physics::RaycastNonAlloc(origin, direction, hits, distance, layerMask);
    const Transform* ownBody = owner ? owner->transform() : nullptr;
    const RaycastHit* nearest = nullptr;
    for (const RaycastHit& candidate : std::span(hits).first(static_cast<std::size_t>(n))) {
        if (ownBody && candidate.collider->transform()->IsChildOf(ownBody)) continue;
        if (!nearest || candidate.distance < nearest->distance) nearest = &candidate;
    }
    if (!nearest) return false;
    // Copied out because the next cast reuses the buffer.
    hit = *nearest;
    return true;
}

CastResult& TargetManager::CastWithRay(HitEntity* owner, const Ray& ray, float maxDistance) {
    if (maxDistance <= 0) maxDistance = FarClip();
    // The record starts as a clean miss at full range; a hit then overwrites it step by step.
    castResult.TargetType = TargetType::None;
    castResult.TargetObject = nullptr;
    castResult.HitEntity = nullptr;
    castResult.HitVector = ray.direction();
    castResult.RayLength = maxDistance;
    castResult.HitPosition = ray.GetPoint(maxDistance);

    RaycastHit hit;
    if (!CastPastOwner(owner, ray.origin(), ray.direction(), maxDistance, ShootingLayerMask, hit)) return castResult;
    castResult.TargetObject = hit.collider->gameObject();
    castResult.TargetType = TargetType::Default;
    castResult.HitPosition = hit.point;
    castResult.RayLength = hit.distance;
    HitEntity* entity = hit.collider->GetComponent<HitEntity>();
    if (!entity || entity == owner) return castResult;
    castResult.HitEntity = entity;
    // A friend or a dead body stays in HitEntity, but its type remains Default.
    if (!IsEnemyOf(owner, entity)) return castResult;
    castResult.TargetType = TargetType::Enemy;

    // A character just behind a vehicle takes the shot that pierces it, unless it is a friend,
    // dead or the shooter: then the vehicle keeps it.
    if (!dynamic_cast<Vehicle::VehicleStatus*>(entity)) return castResult;
    RaycastHit behind;
    // Starts at the vehicle's surface and sees only the character layer; layer 9 would give the
    // mask 512.
    if (!CastPastOwner(owner, hit.point, ray.direction(), VehiclePierceRange, 1 << chatacterLayerNumber, behind)) {
        return castResult;
    }
    HitEntity* pierced = behind.collider->GetComponent<HitEntity>();
    if (!IsEnemyOf(owner, pierced)) return castResult;
    // Type, TargetObject and RayLength keep the vehicle's values. With the vehicle hit at 20 and
    // the character 1.5 further, RayLength stays 20 while HitPosition lies at 21.5.
    castResult.HitEntity = pierced;
    castResult.HitPosition = behind.point;
    return castResult;
}

void TargetManager::Describe(TypeBuilder<TargetManager>& t) {
    t.Field("AimingLayerMask", &TargetManager::AimingLayerMask);
    t.Field("ShootingLayerMask", &TargetManager::ShootingLayerMask);
    t.Field("weaponsWithoutAim", &TargetManager::weaponsWithoutAim);
    t.Field("HideCrosshair", &TargetManager::HideCrosshair);
    t.Field("CrosshairImage", &TargetManager::CrosshairImage);
    t.Field("CrosshairColor", &TargetManager::CrosshairColor);
    t.Field("CrosshairStart", &TargetManager::CrosshairStart);
    t.Field("autoAimPositioningSpeed", &TargetManager::autoAimPositioningSpeed);
    t.Field("aimingUpdateRate", &TargetManager::aimingUpdateRate);
    t.Field("AutoAimToggle", &TargetManager::AutoAimToggle);
    t.Field("MoveCrosshair", &TargetManager::MoveCrosshair);
    t.Field("ColorCrosshair", &TargetManager::ColorCrosshair);
    t.Field("Camera", &TargetManager::Camera);
    t.Field("HumanoidWeaponHoldPosition", &TargetManager::HumanoidWeaponHoldPosition);
    // Start schedules this method by the same string, so both must be renamed together.
    t.Method("UpdateAutoAim", &TargetManager::UpdateAutoAim);
    t.Method("ChangeAutoAim", &TargetManager::ChangeAutoAim);
}

}  // namespace Game::Character::CharacterController

ENGINE_TYPE(Game::Character::CharacterController::TargetManager, engine::Behaviour)
