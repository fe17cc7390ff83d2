/*
 * An agent component whose movement is worked out by a Detour crowd inside the NavigationSystem.
 * Enabling registers the agent and disabling removes it; in between, most getters look up its
 * crowd entry and read from there. Either lookup can come back null, so each getter has a fallback
 * value. The component's own following, arrived, partial and target fields add what the crowd
 * entry does not tell.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/src/navigation/navigation_system.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Null when the runtime has no navigation system, which callers here must test. OnEnable uses
// System instead, as it needs one to register with.
NavigationSystem* Navigation() { return Runtime::Current().FindSystem<NavigationSystem>(); }

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

// The three states between asking for a target and having a path to it.
bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed);
    t.Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration);
    t.Property("angularSpeed", &NavMeshAgent::angularSpeed, &NavMeshAgent::SetAngularSpeed);
    t.Property("stoppingDistance", &NavMeshAgent::stoppingDistance, &NavMeshAgent::SetStoppingDistance);
    t.Property("updatePosition", &NavMeshAgent::updatePosition, &NavMeshAgent::SetUpdatePosition);
    t.Property("updateRotation", &NavMeshAgent::updateRotation, &NavMeshAgent::SetUpdateRotation);
}
ENGINE_TYPE(NavMeshAgent, Behaviour)

void NavMeshAgent::OnEnable() { Runtime::Current().System<NavigationSystem>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    // The system may be absent when an agent is disabled, and then there is nothing to leave.
    if (NavigationSystem* navigation = Navigation()) navigation->RemoveAgent(*this);
}

// With 0 as the first argument std::max also turns NaN into 0, so the order of arguments matters
// in these setters.
void NavMeshAgent::SetSpeed(float value) { maxSpeed = std::max(0.0f, value); }
void NavMeshAgent::SetAcceleration(float value) { maxAcceleration = std::max(0.0f, value); }
void NavMeshAgent::SetAngularSpeed(float value) { turnSpeed = std::max(0.0f, value); }
void NavMeshAgent::SetStoppingDistance(float value) { stopDistance = std::max(0.0f, value); }

bool NavMeshAgent::SetDestination(const Vector3& targetPosition) {
    NavigationSystem* navigation = Navigation();
    // Being enabled is not enough: the crowd entry must exist and be in the walking state.
    if (!navigation || !isOnNavMesh()) {
        Debug::LogWarning("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.", this);
        return false;
    }
    return navigation->SetDestination(*this, targetPosition);
}

bool NavMeshAgent::CalculatePath(const Vector3& targetPosition, NavMeshPath& path) const {
    // Cleared before the early return, so a failed call cannot leave an older route in the
    // caller's path.
    path.ClearCorners();
    if (!isOnNavMesh()) return false;
    return NavMesh::CalculatePath(nextPosition(), targetPosition, NavMesh::AllAreas, path);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (path.status() == NavMeshPathStatus::PathInvalid || path.corners().empty()) return false;
    // Only the last corner is passed on as a destination; the corners before it are not followed
    // as given. For a partial path this is the point where it ends.
    return SetDestination(path.corners().back());
}

void NavMeshAgent::ResetPath() {
    if (NavigationSystem* navigation = Navigation()) navigation->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationSystem* navigation = Navigation();
    return navigation && navigation->Warp(*this, position);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationSystem* navigation = Navigation();
    const dtCrowdAgent* ag = navigation ? navigation->CrowdAgent(*this) : nullptr;
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::pathPending() const {
    NavigationSystem* navigation = Navigation();
    const dtCrowdAgent* ag = navigation ? navigation->CrowdAgent(*this) : nullptr;
    // The crowd state counts only while the agent is following a destination.
    return ag && following && Pending(*ag);
}

bool NavMeshAgent::hasPath() const { return following && !pathPending(); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    NavigationSystem* navigation = Navigation();
    const dtCrowdAgent* ag = navigation ? navigation->CrowdAgent(*this) : nullptr;
    if (!ag || !following) return NavMeshPathStatus::PathInvalid;
    // Tested before the crowd's target state, so an agent that has arrived still reports a result
    // when that target is no longer valid. The agent's own partial flag is used here, and the
    // crowd's flag while still under way.
    if (arrived) return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavMeshPathStatus::PathInvalid;
    return ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
    // Infinity keeps a test such as remainingDistance <= stoppingDistance from passing before the
    // path is known.
    if (pathPending()) return std::numeric_limits<float>::infinity();
    NavigationSystem* navigation = Navigation();
    return navigation ? navigation->RemainingDistance(*this) : 0.0f;
}

Vector3 NavMeshAgent::steeringTarget() const {
    NavigationSystem* navigation = Navigation();
    const dtCrowdAgent* ag = navigation ? navigation->CrowdAgent(*this) : nullptr;
    if (!ag || !hasPath()) return nextPosition();
    // With no corner left to turn at, the agent heads for the destination itself.
    if (arrived || ag->ncorners == 0) return target;
    // Corners are stored as consecutive x, y, z floats, so this reads the first, which is the next
    // one to reach.
    return ToVector(ag->cornerVerts);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    NavigationSystem* navigation = Navigation();
    const dtCrowdAgent* ag = navigation ? navigation->CrowdAgent(*this) : nullptr;
    // dvel is the velocity the path asks for; velocity() reads vel, the one the agent really has
    // after avoidance and acceleration limits.
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING ? ToVector(ag->dvel) : Vector3::zero;
}

Vector3 NavMeshAgent::velocity() const {
    NavigationSystem* navigation = Navigation();
    const dtCrowdAgent* ag = navigation ? navigation->CrowdAgent(*this) : nullptr;
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING ? ToVector(ag->vel) : Vector3::zero;
}

Vector3 NavMeshAgent::nextPosition() const {
    NavigationSystem* navigation = Navigation();
    const dtCrowdAgent* ag = navigation ? navigation->CrowdAgent(*this) : nullptr;
    // The crowd's position can differ from the transform's. The transform is the fallback while
    // the agent is not walking on the mesh.
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING ? ToVector(ag->npos) : transform()->position();
}

bool NavMeshAgent::SamplePathPosition(int areaMask, float maxDistance, NavMeshHit& hit) const {
    NavigationSystem* navigation = Navigation();
    // Without a path there is nothing to follow, so the result is an immediate hit at the agent's
    // own position, with the other fields at their defaults.
    if (!navigation || !hasPath()) {
        hit = NavMeshHit{};
        hit.position = nextPosition();
        hit.hit = true;
        return true;
    }
    return navigation->SamplePathPosition(*this, areaMask, maxDistance, hit);
}

}  // namespace engine
