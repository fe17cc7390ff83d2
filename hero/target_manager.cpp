#include "hero/target_manager.h"

#include "camera/camera_manager.h"
#include "combat/ranged_weapon.h"
#include "hero/factions_manager.h"
#include "hero/hit_entity.h"
#include "hero/player.h"
#include "platform/physics.h"
#include "vehicles/vehicle_status.h"

using namespace engine;

namespace Game::Character::CharacterController {

void TargetManager::Awake() {
    instance.Register(this);
    chatacterLayerNumber = LayerMask::NameToLayer("Character");
}

void TargetManager::Start() {
    castResult = CastResult{};
    if (!Camera) {
        if (CameraManager* cameras = CameraManager::Instance()) Camera = cameras->ViewCamera.Get();
    }
}

float TargetManager::FarClip() const {
    return Camera ? Camera->farClipPlane : 1000.0f;
}

Ray TargetManager::GetCameraScreenPointToRay() const {
    if (!Camera) return Ray{};
    const Vector2 rest = CrosshairStart ? CrosshairStart->position()
                                        : Vector2{Camera->pixelWidth() * 0.5f, Camera->pixelHeight() * 0.5f};
    return Camera->ScreenPointToRay(Vector3{rest.x, rest.y, 0});
}

Vector3 TargetManager::GetHitPointFromCamera() const {
    const Ray ray = GetCameraScreenPointToRay();
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, FarClip(), ShootingLayerMask)) return hit.point;
    return ray.GetPoint(FarClip());
}

CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Vector3 scatterVector, Weapons::RangedWeapon* customWeapon) {
    Vector3 direction;
    const float distance = customWeapon ? customWeapon->AttackDistance : 0.0f;
    return ShootFromCamera(owner, scatterVector, direction, distance, customWeapon, false);
}

CastResult& TargetManager::ShootFromCamera(HitEntity* owner, Vector3 scatterVector, Vector3& shotDirVector,
                                           float maxShotDistance, Weapons::RangedWeapon* customWeapon,
                                           bool humanoidShoot) {
    Transform* muzzle = customWeapon && customWeapon->Muzzle ? customWeapon->Muzzle.Get() : nullptr;
    if (!muzzle || !Camera) {
        Debug::LogError("TargetManager: a shot from the camera without a gun's muzzle or a camera", this);
        shotDirVector = Vector3::zero;
        return CastWithRay(owner, Ray{owner ? owner->transform()->position() : Vector3::zero, Vector3::zero}, 0);
    }
    const Vector3 aimPoint = GetHitPointFromCamera();
    Vector3 origin = muzzle->position();
    if (humanoidShoot && owner) {
        const Transform* body = owner->transform();
        const float side = Vector3::Dot(muzzle->position() - body->position(), body->right());
        origin = body->position() + body->right() * side + Vector3::up * HumanoidWeaponHoldPosition.y;
    }
    Vector3 direction = (aimPoint - origin).normalized();
    if (Vector3::Dot(direction, muzzle->forward()) < 0) direction = Camera->transform()->forward();
    shotDirVector = (direction + scatterVector).normalized();
    return CastWithRay(owner, Ray{origin, shotDirVector}, maxShotDistance);
}

CastResult& TargetManager::ShootAt(HitEntity* owner, Vector3 direction, float maxShootDistance) {
    const Vector3 from = (owner ? owner->transform()->position() : Vector3::zero) + HumanoidWeaponHoldPosition;
    return ShootFromAt(owner, from, direction, maxShootDistance);
}

CastResult& TargetManager::ShootFromAt(HitEntity* owner, Vector3 fromPos, Vector3 direction, float maxShootDistance) {
    return CastWithRay(owner, Ray{fromPos, direction}, maxShootDistance);
}

bool TargetManager::IsEnemyOf(HitEntity* owner, HitEntity* entity) const {
    if (!entity || entity == owner || entity->IsDead()) return false;
    if (!owner || !FactionsManager::HasInstance()) return true;
    return FactionsManager::Instance().GetRelations(owner->Faction, entity->Faction) != Relations::Friendly;
}

CastResult& TargetManager::CastWithRay(HitEntity* owner, const Ray& ray, float maxDistance) {
    if (maxDistance <= 0) maxDistance = FarClip();
    castResult.TargetType = TargetType::None;
    castResult.TargetObject = nullptr;
    castResult.HitEntity = nullptr;
    castResult.HitVector = ray.direction();
    castResult.RayLength = maxDistance;
    castResult.HitPosition = ray.GetPoint(maxDistance);

    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, maxDistance, ShootingLayerMask)) return castResult;
    castResult.TargetObject = hit.collider->gameObject();
    castResult.TargetType = TargetType::Default;
    castResult.HitPosition = hit.point;
    castResult.RayLength = hit.distance;
    HitEntity* entity = hit.collider->GetComponent<HitEntity>();
    if (!entity || entity == owner) return castResult;
    castResult.HitEntity = entity;
    if (!IsEnemyOf(owner, entity)) return castResult;
    castResult.TargetType = TargetType::Enemy;

    // A character just behind a vehicle takes the shot that pierces it, unless it is a friend.
    if (!dynamic_cast<Vehicle::VehicleStatus*>(entity)) return castResult;
    RaycastHit behind;
    if (!Physics::Raycast(hit.point, ray.direction(), behind, VehiclePierceRange, 1 << chatacterLayerNumber)) {
        return castResult;
    }
    HitEntity* pierced = behind.collider->GetComponent<HitEntity>();
    if (!IsEnemyOf(owner, pierced)) return castResult;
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
}

}  // namespace Game::Character::CharacterController

ENGINE_TYPE(Game::Character::CharacterController::TargetManager, engine::Behaviour)
