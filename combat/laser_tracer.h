// The laser line of a gun: after each ray a line from the muzzle to where the ray ended, broken
// into jittered segments, hidden LifeTime after the last ray. The line comes from the pool on the
// first shot and goes back when the tracer is disabled.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

namespace Game::Weapons {

class RangedWeapon;

class LaserTracer : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> LaserPrefab;
    // Metres between two jittered points; 0 or less draws a straight line.
    float SegmentLength = 1;
    // The largest sideways jitter of a point, in metres.
    float LaserScatter = 0;
    float LifeTime = 0.1f;

    // Finds the gun on its object and follows its rays.
    void Awake() override;
    void OnDisable() override;
    void Update() override;
    virtual void ShootLaser();

    static void Describe(engine::TypeBuilder<LaserTracer>& t);

    engine::LineRenderer* CurrentLaser() const { return currentLaser.Get(); }

protected:
    // Takes the line from the pool on first use.
    void LineFromMuzzle(engine::Ref<engine::LineRenderer>& line, engine::Transform* muzzle);
    static void Hide(engine::LineRenderer* line);
    static void Release(engine::Ref<engine::LineRenderer>& line);

    engine::Ref<RangedWeapon> currentRangedWeapon;
    engine::Ref<engine::LineRenderer> currentLaser;
    float lastLaserTime = 0;

private:
    // The length of a line whose ray ended nowhere.
    static constexpr float kMissLength = 100;
    // A very short segment on a long ray makes no more points than this.
    static constexpr int kMaxInnerPoints = 10000;
};

}  // namespace Game::Weapons
