/*
 * Keeps a second laser line in step with the base one: shot, update and disabling run
 * LaserTracer's part first, then handle the second line.
 */
#include "combat/fire_eyes_tracer.h"

#include "combat/fire_eyes.h"
#include "hero/player.h"

using namespace engine;

namespace Game::Weapons {

void FireEyesTracer::OnDisable() {
    LaserTracer::OnDisable();
    Release(secondLaser);
}

void FireEyesTracer::Update() {
    LaserTracer::Update();
    if (secondLaser && Time::time() - lastLaserTime > LifeTime) Hide(secondLaser.Get());
}

void FireEyesTracer::ShootLaser() {
    LaserTracer::ShootLaser();
    // A line drawn while disabled would miss the release in OnDisable.
    if (!isActiveAndEnabled()) return;
    auto* eyes = dynamic_cast<FireEyes*>(currentRangedWeapon.Get());
    if (!eyes) {
        Debug::LogError("FireEyesTracer needs a FireEyes gun", this);
        return;
    }
    if (eyes->SecondMuzzle) LineFromMuzzle(secondLaser, eyes->SecondMuzzle.Get());
}

}  // namespace Game::Weapons

ENGINE_TYPE(Game::Weapons::FireEyesTracer, Game::Weapons::LaserTracer)
