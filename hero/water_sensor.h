// Knows the water volumes a body is inside and the height of their surface. Water volumes are
// triggers on the "Water" layer whose transform height is the surface.
//
// The sensor keeps the set of volumes it overlaps rather than a count: a volume entered twice is
// one volume, and a volume switched off or destroyed while the body is in it sends no exit, so it
// is dropped from the set once it is no longer in the world. A sensor switched off forgets them
// all: what it is inside when it comes back is entered anew.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

#include <vector>

struct SurfaceStatePack {
    SurfaceStatePack() = default;
    SurfaceStatePack(bool aboveGround, bool aboveWater, bool inWater)
        : AboveGround(aboveGround), AboveWater(aboveWater), InWater(inWater) {}
    void SetTypePack(bool aboveGround, bool aboveWater, bool inWater) { *this = {aboveGround, aboveWater, inWater}; }

    bool AboveGround = false;
    bool AboveWater = false;
    bool InWater = false;
};

class WaterSensor : public engine::Behaviour {
public:
    static constexpr float defaultSurfaceHeight = -1000.0f;
    static inline int WaterLayerNumber = -1;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    virtual void Init();
    virtual void Reset();
    virtual void CheckSurface();

    float CurrWaterSurfaceHeight() const { return waterHeight; }
    bool InWater() const { return currSurfaceStatePack.InWater; }
    bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
    const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }

    static void Describe(engine::TypeBuilder<WaterSensor>& t);

    bool DebugLog = false;
    engine::Ref<engine::Collider> sensorCollider;

protected:
    float waterHeight = defaultSurfaceHeight;
    SurfaceStatePack currSurfaceStatePack;
    int waterTriggersCount() const { return static_cast<int>(waterTriggers.size()); }
    std::vector<engine::Ref<engine::Collider>> waterTriggers;
    bool gameIsStarted = false;
};
