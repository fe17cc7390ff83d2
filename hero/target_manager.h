// The crosshair and every gun's shot rays.
//
// It keeps the crosshair on screen (at rest or drawn onto the auto-aim target, white or red),
// probes through it twice a second for a live entity to offer as the auto-aim target, and casts
// the shot rays of every gun into one shared CastResult. Only an Enemy result with an entity does
// damage, so this cast is also where friendly fire stops.
#pragma once

#include "combat/weapon_name_list.h"
#include "core/scene_singleton.h"
#include "hero/cast_result.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

#include <array>
#include <vector>

namespace Game::Weapons {
class RangedWeapon;
}

namespace Game::Character::CharacterController {

class HitEntity;
class Player;

class TargetManager : public engine::Behaviour {
public:
    static constexpr float VehiclePierceRange = 4.0f;
    static constexpr const char* AutoAimKey = "AutoAim";

    int AimingLayerMask = 0;
    int ShootingLayerMask = 0;
    std::vector<Shop::WeaponNameList> weaponsWithoutAim;
    bool HideCrosshair = false;
    engine::Ref<engine::Image> CrosshairImage;
    engine::Color CrosshairColor = engine::Color::white;
    engine::Ref<engine::RectTransform> CrosshairStart;
    float autoAimPositioningSpeed = 1.0f;
    float aimingUpdateRate = 0.5f;
    bool UseAutoAim = false;
    engine::Ref<engine::Toggle> AutoAimToggle;
    bool MoveCrosshair = true;
    bool ColorCrosshair = true;
    engine::Ref<engine::Transform> AutoAimTarget;
    engine::Ref<engine::Camera> Camera;
    engine::Vector3 HumanoidWeaponHoldPosition{0, 1, 0};

    // Null before one woke.
    static TargetManager* Instance() { return instance.Get(); }

    void Awake() override;
    void Start() override;
    // The crosshair glides toward its goal; it is shown, placed and coloured.
    void Update() override;

    // The target's aim offset in world axes; zero without a target.
    engine::Vector3 TargetLocalOffset() const;
    // The smoothed crosshair point the rope aims through.
    engine::Vector2 RopeAimPosition() const { return ropeAimPosition; }
    // Where the crosshair image is now (its rest point without an image).
    engine::Vector2 CurrCrosshairPosition() const;
    engine::Vector2 CrosshairImagePosition() const { return crosshairImagePosition; }

    // One ray through the crosshair's rest point for a live entity to offer as the target.
    void UpdateAutoAim();
    void ChangeAutoAim();
    void SaveAutoAim() const;
    void LoadAutoAim();

    // Along the camera ray through the crosshair, from the weapon's muzzle (from the owner's side
    // at gun height for a humanoid shot). A distance of 0 or less means the camera's far clip.
    CastResult& ShootFromCamera(HitEntity* owner, engine::Vector3 scatterVector, engine::Vector3& shotDirVector,
                                float maxShotDistance, Weapons::RangedWeapon* customWeapon, bool humanoidShoot);
    CastResult& ShootFromCamera(HitEntity* owner, engine::Vector3 scatterVector, Weapons::RangedWeapon* customWeapon);
    CastResult& ShootAt(HitEntity* owner, engine::Vector3 direction, float maxShootDistance);
    CastResult& ShootFromAt(HitEntity* owner, engine::Vector3 fromPos, engine::Vector3 direction, float maxShootDistance);
    CastResult& CastWithRay(HitEntity* owner, const engine::Ray& ray, float maxDistance);

    // The camera ray through the crosshair's rest point.
    engine::Ray GetCameraScreenPointToRay() const;
    engine::Vector3 GetHitPointFromCamera() const;
    // The nearest hit that is not one of the owner's own colliders.
    bool CastPastOwner(const HitEntity* owner, engine::Vector3 origin, engine::Vector3 direction, float distance,
                       int layerMask, engine::RaycastHit& hit);

    static void Describe(engine::TypeBuilder<TargetManager>& t);

private:
    float FarClip() const;
    engine::Vector2 RestPoint() const;
    // The friend, owner and dead tests that make a hit an Enemy.
    bool IsEnemyOf(HitEntity* owner, HitEntity* entity) const;
    // The record of a shot that could not be aimed, with the fault logged.
    CastResult& Miss(HitEntity* owner, const char* why);
    void UpdateCrosshair();

    static inline SceneSingleton<TargetManager> instance{"TargetManager", SingletonWins::Last};
    static inline int chatacterLayerNumber = -1;

    CastResult castResult;
    engine::Ref<Player> player;
    engine::Vector2 crosshairImagePosition;
    engine::Vector2 ropeAimPosition;
    engine::Vector3 autoAimOffset;
    // Room for every collider one shot can cross: the owner's own are looked through.
    std::array<engine::RaycastHit, 32> hits;
};

}  // namespace Game::Character::CharacterController
