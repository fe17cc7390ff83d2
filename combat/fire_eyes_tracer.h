// The eye beams' lines: the laser line of the first eye, and a second one from the gun's second
// muzzle.
#pragma once

#include "combat/laser_tracer.h"

namespace Game::Weapons {

class FireEyesTracer : public LaserTracer {
public:
    void OnDisable() override;
    void Update() override;
    void ShootLaser() override;

    engine::LineRenderer* SecondLaser() const { return secondLaser.Get(); }

protected:
    engine::Ref<engine::LineRenderer> secondLaser;
};

}  // namespace Game::Weapons
