/*
 * Finds how far behind the look point the camera may stand. Each Process gathers hits in its own
 * way, by one ray, a swept sphere or a cone of rays, and passes them to Resolve, which sorts and
 * classifies them and turns the nearest solid one into a distance. Objects classed as transparent
 * are reported to TransparencyManager on the way, so a call also drives the fading. Buffers are
 * members reused by each call, so only the entries counted by the latest cast are valid.
 */
#include "camera/view_collision.h"

#include "camera/collision_markers.h"
#include "camera/transparency_manager.h"

#include <algorithm>

using namespace engine;

namespace {

// The view points into the configuration's own string, so use it at once and do not store it. A
// missing key gives an empty view.
std::string_view Tag(const Config& config, std::string_view key) {
    const std::string* tag = config.GetString(key);
    return tag ? std::string_view(*tag) : std::string_view();
}

// The world axes that bend the first four cone rays.
constexpr Vector3 kConeBend[] = {{-1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, -1}};

}  // namespace

ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const Collider* collider, std::string_view ignoreTag,
                                                               std::string_view transparentTag) {
    if (!collider) return CollisionClass::Collision;
    if (collider->isTrigger()) return CollisionClass::Trigger;
    const GameObject* object = collider->gameObject();
    const IgnoreCollision* ignore = object->GetComponent<IgnoreCollision>();
    // Ignoring is tested before transparency, so an object marked as both is neither faded nor
    // solid.
    if ((ignore && ignore->IsWorkingForCurrentCamera()) || object->CompareTag(ignoreTag)) return CollisionClass::Ignore;
    if (object->GetComponent<TransparentCollision>() || object->CompareTag(transparentTag)) {
        return CollisionClass::IgnoreTransparent;
    }
    return CollisionClass::Collision;
}

ViewCollision::CollisionClass ViewCollision::GetCollisionClass(const Collider* collider, const Config& config) {
    return GetCollisionClass(collider, Tag(config, "IgnoreCollisionTag"), Tag(config, "TransparentCollisionTag"));
}

void ViewCollision::UpdateTransparency(const Collider* collider) {
    TransparencyManager::Instance()->UpdateObject(collider->gameObject());
}

Collider* ViewCollision::HitCollider(const RaycastHit& hit) {
    return hit.transform ? hit.transform->gameObject()->GetComponent<Collider>() : nullptr;
}

float ViewCollision::Resolve(std::span<RaycastHit> hits, float distance, float tolerance, float offset) const {
    std::sort(hits.begin(), hits.end(), RayHitComparer());
    float result = distance;
    bool blocked = false;
    for (const RaycastHit& hit : hits) {
        const Collider* collider = HitCollider(hit);
        switch (GetCollisionClass(collider, *config)) {
            case CollisionClass::Collision:
                // A solid hit at 3.2 with tolerance 0.2 and no offset gives 3.0. The loop runs on
                // for the transparent objects behind it, and blocked keeps later solid hits from
                // replacing this result.
                if (!blocked) result = hit.distance - tolerance + offset;
                blocked = true;
                break;
            case CollisionClass::IgnoreTransparent:
                // The collider is not null here, since a null one is classed as Collision.
                UpdateTransparency(collider);
                break;
            case CollisionClass::Trigger:
            case CollisionClass::Ignore:
                break;
        }
    }
    const float min = config->GetFloat("MinDistance");
    // The lower bound comes first, so a requested distance below "MinDistance" still yields
    // "MinDistance".
    if (result < min) return min;
    return result > distance ? distance : result;
}

float SimpleCollision::Process(Vector3 cameraTarget, Vector3 dir, float distance) {
    const float tolerance = config->GetFloat("RaycastTolerance");
    // dir points from the camera to the look point, hence the minus. The extra tolerance catches a
    // wall just behind the camera: at distance 5 and tolerance 0.2, one at 5.1 brings it in to
    // 4.9.
    const int n = Physics::RaycastNonAlloc(cameraTarget, -dir, hits, distance + tolerance);
    return Resolve(std::span(hits).first(static_cast<std::size_t>(n)), distance, tolerance);
}

float SphericalCollision::Process(Vector3 cameraTarget, Vector3 dir, float distance) {
    const float tolerance = config->GetFloat("SphereCastTolerance");
    const float radius = config->GetFloat("SphereCastRadius");
    // Moved forward by its radius, the sphere touches the look point with its back, so the length
    // of its sweep to a flat wall behind equals the wall's distance from the look point.
    Vector3 start = cameraTarget + dir * radius;
    const int overlaps = Physics::OverlapSphereNonAlloc(start, radius, overlapping);
    // Only solid overlaps count; triggers, ignored and transparent objects leave the sweep in use.
    const bool stuck = std::any_of(overlapping.begin(), overlapping.begin() + overlaps, [&](const Collider* c) {
        return GetCollisionClass(c, *config) == CollisionClass::Collision;
    });
    // A sweep does not report what it overlaps at its start, so from inside solid geometry a
    // ray from further ahead is cast instead.
    int n = 0;
    if (stuck) {
        start += dir * radius;
        n = Physics::RaycastNonAlloc(start, -dir, hits, tolerance + (distance - radius));
    } else {
        n = Physics::SphereCastNonAlloc(start, radius, -dir, hits, radius + distance);
    }
    return Resolve(std::span(hits).first(static_cast<std::size_t>(n)), distance, tolerance);
}

VolumetricCollision::VolumetricCollision(Config& config) : ViewCollision(config) {
    hits.reserve(maxRays * 4);
}

float VolumetricCollision::Process(Vector3 cameraTarget, Vector3 dir, float distance) {
    const float tolerance = config->GetFloat("RaycastTolerance");
    const Vector2 cone = config->GetVector2("ConeRadius");
    const float segments = config->GetFloat("ConeSegments");
    const Vector3 end = cameraTarget - dir * distance;
    const Vector3 side = Vector3::Cross(dir, Vector3::up);
    Vector3 last = Vector3::zero;
    for (int i = 0; static_cast<float>(i) < segments && i < maxRays; ++i) {
        // Four segments put the rays at 0, 90, 180 and 270 degrees around the view line.
        const Quaternion q = Quaternion::AngleAxis(static_cast<float>(i) / segments * 360.0f, dir);
        const Vector3 start = cameraTarget + q * (side * cone.x);
        const Vector3 stop = end + q * (side * cone.y);
        last = stop - start;
        // The bend table has four entries, so the index must stay below 4. The bend is one unit
        // long before normalizing and so weighs more on short rays: at right angles it turns a ray
        // of length 5 by about 11 degrees, one of length 1 by 45.
        const Vector3 direction = i < 4 ? (last + kConeBend[i]).normalized() : rays[i].direction();
        rays[i] = Ray(start, direction);
    }
    hits.clear();
    // One length serves all rays, because the ring offsets are perpendicular to dir and each
    // rebuilt ray spans the same distance. At distance 4 with a widening of 3 that is 5, plus
    // tolerance.
    const float length = tolerance + last.magnitude();
    for (const Ray& ray : rays) {
        if (ray.direction().sqrMagnitude() == 0.0f) continue;  // never aimed: finds nothing
        const int n = Physics::RaycastNonAlloc(ray.origin(), ray.direction(), currentHits, length);
        // The next ray overwrites currentHits, so its hits are copied out first. Resolve then sees
        // the hits of all rays together, and the nearest solid one decides.
        hits.insert(hits.end(), currentHits.begin(), currentHits.begin() + n);
    }
    return Resolve(hits, distance, tolerance, offset);
}
