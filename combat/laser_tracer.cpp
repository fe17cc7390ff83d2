/*
 * Draws a gun's shot as a jittered line and times its disappearance. The gun's after-attack event
 * drives ShootLaser, which rebuilds the points from the gun's last hit data, and then stamps the
 * time; Update empties the line once that stamp is too old. One pooled line serves shot after shot
 * until OnDisable returns it.
 */
#include "combat/laser_tracer.h"

#include "combat/ranged_weapon.h"
#include "core/pool_manager.h"
#include "hero/player.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Weapons {

void LaserTracer::Awake() {
    currentRangedWeapon = GetComponent<RangedWeapon>();
    if (!currentRangedWeapon) return;
    currentRangedWeapon->AfterAttackEvent.Subscribe(
        [this](Weapon*) {
            ShootLaser();
            lastLaserTime = Time::time();
        },
        this);
}

void LaserTracer::OnDisable() {
    Release(currentLaser);
}

void LaserTracer::Update() {
    if (currentLaser && Time::time() - lastLaserTime > LifeTime) Hide(currentLaser.Get());
}

void LaserTracer::ShootLaser() {
    // OnDisable does not end the subscription, so a shot can arrive while the tracer is disabled.
    // Drawing then would take a line from the pool again with no Update running to hide it.
    if (!isActiveAndEnabled() || !currentRangedWeapon) return;
    LineFromMuzzle(currentLaser, currentRangedWeapon->Muzzle ? currentRangedWeapon->Muzzle.Get() : transform());
}

void LaserTracer::LineFromMuzzle(Ref<LineRenderer>& line, Transform* muzzle) {
    if (!line) {
        PoolManager* pools = PoolManager::TryInstance();
        if (!pools || !LaserPrefab) return;
        line = pools->GetFromPool(LaserPrefab.Get());
        if (!line) return;
    }
    const RangedWeapon& gun = *currentRangedWeapon;
    const Vector3 origin = muzzle->position();
    const Vector3 direction = gun.LastHitDirectionVector.normalized();
    // A hit position of exactly zero stands for a ray that ended nowhere.
    const float length = gun.LastHitPosition == Vector3::zero ? kMissLength : Vector3::Distance(origin, gun.LastHitPosition);
    // Points at every whole segment strictly inside the line; a segment of 0 or less would never end it.
    int inner = 0;
    if (SegmentLength > 0) {
        // Rounding up and taking one off leaves out a point on the end itself: length 3 with
        // segments of 1 gives 2 inner points, 3.5 gives 3. Length 0 gives -1, which the clamp
        // lifts to 0.
        const float segments = std::ceil(length / SegmentLength) - 1;
        // Clamped while still a float, because converting a float too large for an int is
        // undefined.
        inner = static_cast<int>(std::clamp(segments, 0.0f, static_cast<float>(kMaxInnerPoints)));
    }
    const Vector3 right = muzzle->right();
    const Vector3 up = muzzle->up();
    line->SetPositionCount(inner + 2);
    line->SetPosition(0, origin);
    for (int k = 1; k <= inner; ++k) {
        const Vector3 jitter = right * Random::Range(-LaserScatter, LaserScatter) + up * Random::Range(-LaserScatter, LaserScatter);
        line->SetPosition(k, origin + direction * (static_cast<float>(k) * SegmentLength) + jitter);
    }
    // The two end points get no jitter, so the line keeps its exact start and length however wide
    // the scatter.
    line->SetPosition(inner + 1, origin + direction * length);
}

void LaserTracer::Hide(LineRenderer* line) {
    if (line->positionCount() != 0) line->SetPositionCount(0);
}

void LaserTracer::Release(Ref<LineRenderer>& line) {
    if (!line) return;
    Hide(line.Get());
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(line.Get());
    line = nullptr;
}

void LaserTracer::Describe(TypeBuilder<LaserTracer>& t) {
    t.Field("LaserPrefab", &LaserTracer::LaserPrefab);
    t.Field("SegmentLength", &LaserTracer::SegmentLength);
    t.Field("LaserScatter", &LaserTracer::LaserScatter);
    t.Field("LifeTime", &LaserTracer::LifeTime);
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::LaserTracer, engine::Behaviour)
