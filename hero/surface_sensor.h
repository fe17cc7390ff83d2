// A water sensor with a downward ray that finds the ground and water surfaces below the body.
#pragma once

#include "hero/water_sensor.h"

#include <array>
#include <vector>

class SurfaceSensor : public WaterSensor {
public:
    void Awake() override;
    void CheckSurface() override;

    bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
    void SetAboveGround(bool value) { currSurfaceStatePack.AboveGround = value; }
    float CurrGroundSurfaceHeight() const { return groundHeight; }

    static void Describe(engine::TypeBuilder<SurfaceSensor>& t);

    int SurfaceLayerMask = engine::LayerMask::kDefaultRaycastLayers;
    engine::Vector3 TransformPositionOffset;
    float CheckingRayLenght = 3.0f;

private:
    std::vector<engine::RaycastHit> surfaceRaycastHits;
    std::array<engine::RaycastHit, 10> currentHits{};
    float groundHeight = defaultSurfaceHeight;
};
