// Counts the water volumes a body is inside and knows the height of their surface. Water volumes
// are triggers on the "Water" layer whose transform height is the surface.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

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
    int waterTriggersCount = 0;
    engine::Ref<engine::Collider> lastEnteredTrigger;
    bool gameIsStarted = false;
};
