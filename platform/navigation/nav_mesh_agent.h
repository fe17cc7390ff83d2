// An agent that plans and follows paths on the navigation mesh, on the shared crowd.
#pragma once

#include "platform/engine/component.h"
#include "platform/navigation/nav_mesh.h"

namespace engine {

class NavMeshAgent final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Fails (false) when the agent is disabled, off the mesh, or no mesh lies near `target`.
    bool SetDestination(const Vector3& target);
    // The mesh point the agent heads for.
    Vector3 destination() const { return target; }
    bool CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const;
    bool SetPath(const NavMeshPath& path);
    void ResetPath();

    // Puts the agent (and its transform) at the mesh point nearest `position`; false when there is none.
    bool Warp(const Vector3& position);

    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const;
    bool isOnNavMesh() const;
    // Along the path; infinity while the path is pending, 0 with no path.
    float remainingDistance() const;
    // The next corner of the path; the agent's own position when there is no path.
    Vector3 steeringTarget() const;
    Vector3 desiredVelocity() const;
    Vector3 velocity() const;
    // The agent's simulated position.
    Vector3 nextPosition() const;

    // Walks the path from the agent: true when it stops before `maxDistance`, at the path's end or
    // at the first area outside `areaMask`; `hit` is where it stopped.
    bool SamplePathPosition(int areaMask, float maxDistance, NavMeshHit& hit) const;

    // A stopped agent keeps its path and brakes to a halt.
    bool isStopped() const { return stopped; }
    void SetIsStopped(bool value) { stopped = value; }

    float speed() const { return maxSpeed; }
    void SetSpeed(float value);
    float acceleration() const { return maxAcceleration; }
    void SetAcceleration(float value);
    // Degrees per second.
    float angularSpeed() const { return turnSpeed; }
    void SetAngularSpeed(float value);
    float stoppingDistance() const { return stopDistance; }
    void SetStoppingDistance(float value);
    bool updatePosition() const { return movesTransform; }
    void SetUpdatePosition(bool value) { movesTransform = value; }
    bool updateRotation() const { return turnsTransform; }
    void SetUpdateRotation(bool value) { turnsTransform = value; }

    static void Describe(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavigationSystem;

    float maxSpeed = 3.5f;
    float maxAcceleration = 8.0f;
    float turnSpeed = 120.0f;
    float stopDistance = 0.0f;
    bool movesTransform = true;
    bool turnsTransform = true;
    bool stopped = false;

    // Crowd slot, -1 when the agent has none.
    int crowdIndex = -1;
    bool following = false;
    bool arrived = false;
    bool partial = false;
    Vector3 target;
};

}  // namespace engine
