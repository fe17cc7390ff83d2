// How far back along the view line the camera may stand before it meets solid geometry.
//
// Every algorithm casts from the look point backwards (along -dir), walks the hits nearest
// first, stops at the first solid one and fades every transparent occluder it passes, before or
// after that hit. The answer lies in "MinDistance"..distance.
#pragma once

#include "camera/config.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class ViewCollision {
public:
    enum class CollisionClass : std::int32_t { Collision = 0, Trigger = 1, Ignore = 2, IgnoreTransparent = 3 };

    // Orders hits nearest first.
    struct RayHitComparer {
        bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const { return a.distance < b.distance; }
    };

    explicit ViewCollision(Config& config) : config(&config) {}
    virtual ~ViewCollision() = default;

    // The distance from cameraTarget, back along dir, at which the camera may stand.
    virtual float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) = 0;

    // No collider counts as solid; then triggers, ignored objects (marker working for the current
    // camera mode, or the ignore tag), transparent occluders (marker or tag), else solid.
    static CollisionClass GetCollisionClass(const engine::Collider* collider, std::string_view ignoreTag,
                                            std::string_view transparentTag);
    // The same under the configuration's current "IgnoreCollisionTag" and "TransparentCollisionTag".
    static CollisionClass GetCollisionClass(const engine::Collider* collider, const Config& config);
    // Reports the collider's object to the occluder fader.
    static void UpdateTransparency(const engine::Collider* collider);
    // The collider a hit stands for: the first one on the object the hit reports.
    static engine::Collider* HitCollider(const engine::RaycastHit& hit);

protected:
    // Sorts the hits, fades the transparent ones and returns the first solid hit's distance less
    // tolerance plus offset (distance when there is none), clamped to "MinDistance"..distance.
    float Resolve(std::span<engine::RaycastHit> hits, float distance, float tolerance, float offset = 0.0f) const;

    engine::Ref<Config> config;
};

// One ray back from the look point. Its hits go to a buffer kept between calls, which holds the
// nearest ones: far more than a view line meets in the city.
class SimpleCollision : public ViewCollision {
public:
    static constexpr int kMaxHits = 32;

    using ViewCollision::ViewCollision;
    float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) override;

private:
    std::array<engine::RaycastHit, kMaxHits> hits{};
};

// A sphere swept back from just in front of the look point; a plain ray when the sphere already
// overlaps solid geometry there. Buffers as for the simple ray.
class SphericalCollision : public ViewCollision {
public:
    static constexpr int kMaxHits = 32;
    static constexpr int kMaxOverlaps = 16;

    using ViewCollision::ViewCollision;
    float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) override;

private:
    std::array<engine::RaycastHit, kMaxHits> hits{};
    std::array<engine::Collider*, kMaxOverlaps> overlapping{};
};

// Up to ten rays on a cone from a ring around the look point to a wider ring around the camera.
// The rays live between calls: one that a call does not rebuild keeps its last origin and
// direction, and a ray never given a direction finds nothing.
class VolumetricCollision : public ViewCollision {
public:
    static constexpr float offset = -0.5f;
    static constexpr int maxRays = 10;

    explicit VolumetricCollision(Config& config);
    float Process(engine::Vector3 cameraTarget, engine::Vector3 dir, float distance) override;

private:
    static constexpr int kHitsPerRay = 10;

    std::vector<engine::RaycastHit> hits;
    std::array<engine::Ray, maxRays> rays{};
    std::array<engine::RaycastHit, kHitsPerRay> currentHits{};
};
