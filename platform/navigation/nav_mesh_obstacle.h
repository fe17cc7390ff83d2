// A box that carves a hole in the navigation mesh while it is enabled and `carving` is on.
//
// The hole is the box's footprint grown by the agent radius, wherever the box reaches into an
// agent's height above the surface. With `carveOnlyStationary` the box carves only after it has
// stood still for half a second, and its hole is removed while it moves.
#pragma once

#include "platform/engine/component.h"
#include "platform/math.h"

#include <array>

namespace engine {

class NavMeshObstacle final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // In the object's local space.
    Vector3 size() const { return boxSize; }
    void SetSize(Vector3 value);
    Vector3 center() const { return boxCenter; }
    void SetCenter(Vector3 value);
    bool carving() const { return carves; }
    void SetCarving(bool value);
    bool carveOnlyStationary() const { return onlyStationary; }
    void SetCarveOnlyStationary(bool value);

    // The box's eight corners in world space.
    std::array<Vector3, 8> WorldCorners() const;

    static void Describe(TypeBuilder<NavMeshObstacle>& t);

private:
    friend class NavigationSystem;
    void Changed();

    Vector3 boxSize = Vector3::one;
    Vector3 boxCenter;
    bool carves = false;
    bool onlyStationary = false;

    // What the mesh holds now, and when the box last moved.
    bool carved = false;
    std::array<Vector3, 8> carvedCorners{};
    std::array<Vector3, 8> lastCorners{};
    float lastMoveTime = 0;
};

}  // namespace engine
