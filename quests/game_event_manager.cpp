#include "quests/game_event_manager.h"

#include "quests/qwest.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(GameEventManager, Behaviour)

GameEventManager& GameEventManager::Instance() { return instance.Required(); }

void GameEventManager::Awake() { instance.Register(this); }

void GameEventManager::OnDestroy() { instance.Clear(this); }

void GameEventManager::Update() {}

void GameEventManager::Describe(TypeBuilder<GameEventManager>&) {}

void GameEventManager::StartQwest(Qwest*) {}
void GameEventManager::QwestResolved(Qwest*) {}
void GameEventManager::QwestFailed(Qwest*) {}
void GameEventManager::QwestCancel(Qwest*) {}
void GameEventManager::ResetQwestCancel(Qwest*) {}
void GameEventManager::PlaceQuestOnMap(Qwest*) {}
void GameEventManager::GenerateQwestStartPoint(Qwest*) {}
void GameEventManager::ToggleQwestMark(Qwest*, bool) {}
void GameEventManager::RefreshQwestArrow() {}

void GameEventManager::GameEvent::PlayerDeadEvent(SuicideAchievment::DethType type) {
    // A copy: a receiver may drop itself (or another) from the list while it handles the event.
    const std::vector<IEvent*> receivers = owner.activeAchievements;
    for (IEvent* receiver : receivers) receiver->PlayerDeadEvent(type);
}
void GameEventManager::GameEvent::NpcKilledEvent(Vector3, Faction, HitEntity*, HitEntity*) {}
void GameEventManager::GameEvent::PickedQwestItemEvent(Vector3, QwestPickupType, BaseTask*) {}
void GameEventManager::GameEvent::PointReachedEvent(Vector3, BaseTask*) {}
void GameEventManager::GameEvent::PointReachedByVehicleEvent(Vector3, BaseTask*, DrivableVehicle*) {}
void GameEventManager::GameEvent::GetIntoVehicleEvent(DrivableVehicle*) {}
void GameEventManager::GameEvent::GetOutVehicleEvent(DrivableVehicle*) {}
void GameEventManager::GameEvent::PickUpCollectionEvent(std::string_view) {}
void GameEventManager::GameEvent::GetLevelEvent(int) {}
void GameEventManager::GameEvent::GetShopEvent() {}
void GameEventManager::GameEvent::VehicleDrawingEvent(DrivableVehicle*) {}
void GameEventManager::GameEvent::BuyItemEvent(Items::GameItem*) {}

}  // namespace Game::GlobalComponent::Qwest
