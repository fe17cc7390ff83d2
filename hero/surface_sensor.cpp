/*
 * Extends the water sensor with a downward ray that finds the ground and water heights under the
 * body. The base check runs first, and its InWater result then decides whether the ray may change
 * the water height.
 */
#include "hero/surface_sensor.h"

#include <span>

using namespace engine;

ENGINE_TYPE(SurfaceSensor, WaterSensor)

void SurfaceSensor::Describe(TypeBuilder<SurfaceSensor>& t) {
    t.Field("SurfaceLayerMask", &SurfaceSensor::SurfaceLayerMask);
    t.Field("TransformPositionOffset", &SurfaceSensor::TransformPositionOffset);
    t.Field("CheckingRayLenght", &SurfaceSensor::CheckingRayLenght);
}

void SurfaceSensor::Awake() {
    WaterSensor::Awake();
    // Gives the ground a starting height until a ray first hits it.
    groundHeight = waterHeight;
    surfaceRaycastHits.reserve(currentHits.size());
}

void SurfaceSensor::CheckSurface() {
    WaterSensor::CheckSurface();
    const Vector3 origin = transform()->position() + TransformPositionOffset;
    const int count = Physics::RaycastNonAlloc(origin, Vector3::down, std::span(currentHits), CheckingRayLenght,
                                               SurfaceLayerMask);
    // Entries past `count` are leftovers of earlier casts and are not copied.
    surfaceRaycastHits.assign(currentHits.begin(), currentHits.begin() + count);

    SurfaceStatePack& pack = currSurfaceStatePack;
    pack.AboveGround = false;
    pack.AboveWater = false;
    bool waterSeen = false;
    for (const RaycastHit& hit : surfaceRaycastHits) {
        const float height = hit.point.y;
        if (hit.collider->gameObject()->layer() == WaterLayerNumber) {
            // While in the water, the height already held is kept.
            if (!pack.InWater) waterHeight = waterSeen ? Mathf::Max(waterHeight, height) : height;
            waterSeen = true;
            pack.AboveWater = true;
        } else {
            // AboveGround doubles as the mark of a first hit, which replaces the old height; later
            // ones keep the highest, so hits at 2, 5 and 3 give 5 in any order.
            groundHeight = pack.AboveGround ? Mathf::Max(groundHeight, height) : height;
            pack.AboveGround = true;
        }
    }
    // Being in the water rules out being above it.
    if (pack.InWater) pack.AboveWater = false;
}
