/*
 * Walks an NPC along a segment between two road points on a numbered line. The segment comes from
 * InitPedestrianPath or, failing that, from the nearest pedestrian point during Init. A periodic
 * update then moves on to the next segment or reverses the present one, and each change of segment
 * recomputes MovePoint.
 */
#include "combat/pedestrian_humanoid_controller.h"

#include "combat/base_npc.h"
#include "vehicles/road_point.h"
#include "vehicles/traffic_manager.h"

#include <utility>

using namespace engine;
using Game::Traffic::RoadPoint;
using Game::Traffic::TrafficManager;

namespace Game::Enemy {

namespace {
constexpr float kSlowUpdatePeriod = 0.5f;
}

PedestrianHumanoidController::PedestrianHumanoidController() {
    slowUpdateProc.emplace([this] { SlowUpdate(); }, kSlowUpdatePeriod);
}

void PedestrianHumanoidController::FixedUpdate() { slowUpdateProc->ProceedOnFixedUpdate(); }

void PedestrianHumanoidController::Init(BaseNPC* controlledNPC) {
    SimpleHumanoidController::Init(controlledNPC);
    // A path handed over before Init is kept.
    if (currentFromPoint) return;
    TrafficManager* traffic = TrafficManager::TryInstance();
    const Vector3 position = controlledNPC->transform()->position();
    RoadPoint* closest = traffic ? traffic->FindClosestPedestrianPoint(position) : nullptr;
    // A point without links has nowhere to head for.
    if (!closest || closest->RoadLinks.empty()) return;
    currentFromPoint = closest;
    currentLine = Random::Range(0, closest->LineCount) + 1;
    currentToPoint = TrafficManager::BestDestinationPoint(closest);
    RecalcMovePoint();
}

void PedestrianHumanoidController::InitPedestrianPath(RoadPoint* fromPoint, RoadPoint* toPoint, int line) {
    currentFromPoint = fromPoint;
    currentToPoint = toPoint;
    currentLine = line;
    RecalcMovePoint();
}

void PedestrianHumanoidController::RecalcMovePoint() {
    Vector3 startLine;
    TrafficManager::Instance().CalcTargetSidewalkPoint(currentFromPoint, currentToPoint, currentLine, startLine,
                                                       MovePoint);
    // A new target starts the blocked time afresh.
    stayingTime = 0;
}

void PedestrianHumanoidController::SlowUpdate() {
    if (!IsInited() || !currentFromPoint || !currentToPoint) return;
    // The first step comes right after set-up, before any frame has looked at the new point.
    if (PointReached() && WayIsFree()) {
        TrafficManager::GetNextRoute(currentFromPoint, currentToPoint, currentLine);
        RecalcMovePoint();
    }
    // Updates come about 0.5 s apart: eight still ones add up to 4, which is not yet over the
    // limit; the ninth makes 4.5 and the tenth turns the walker round.
    if (stayingTime > StayTimeout) {
        std::swap(currentFromPoint, currentToPoint);
        RecalcMovePoint();
    }
    stayingTime = IsMoving() ? 0 : stayingTime + slowUpdateProc->DeltaTime();
}

void PedestrianHumanoidController::DeInit() {
    // Cleared so that the next Init looks for a new start instead of keeping this path.
    currentFromPoint = nullptr;
    currentToPoint = nullptr;
    SimpleHumanoidController::DeInit();
}

void PedestrianHumanoidController::Describe(TypeBuilder<PedestrianHumanoidController>&) {}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::PedestrianHumanoidController, Game::Enemy::SimpleHumanoidController)
