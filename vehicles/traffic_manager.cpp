#include "vehicles/traffic_manager.h"

namespace Game::Traffic {

TrafficManager& TrafficManager::Instance() { return instance.Required(); }
TrafficManager* TrafficManager::TryInstance() { return instance.Get(); }
void TrafficManager::Awake() { instance.Register(this); }

void TrafficManager::CalcTargetPoint(const RoadPoint*, const RoadPoint*, int, engine::Vector3&, engine::Vector3&) const {}
void TrafficManager::CalcTargetSidewalkPoint(const RoadPoint*, const RoadPoint*, int, engine::Vector3&,
                                             engine::Vector3&) const {}
void TrafficManager::GetNextRoute(RoadPoint*&, RoadPoint*&, int&) {}
RoadPoint* TrafficManager::BestDestinationPoint(const RoadPoint*) { return nullptr; }
RoadPoint* TrafficManager::FindClosestPedestrianPoint(engine::Vector3) const { return nullptr; }

void TrafficManager::Describe(engine::TypeBuilder<TrafficManager>& t) {
    t.Field("RoadLineSize", &TrafficManager::RoadLineSize);
    t.Field("SideWalkLineSize", &TrafficManager::SideWalkLineSize);
}

}  // namespace Game::Traffic

ENGINE_TYPE(Game::Traffic::TrafficManager, engine::Behaviour)
