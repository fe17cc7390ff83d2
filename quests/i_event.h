// What the quest tasks and the achievements hear of the game. Raisers call it on the hub's
// `GameEventManager::Instance().Event`; the receivers implement every operation.
#pragma once

#include "platform/math.h"
#include "quests/qwest_pickup_type.h"
#include "quests/suicide_achievment.h"

#include <string_view>

namespace Game::Character::CharacterController {
class HitEntity;
enum class Faction;
}  // namespace Game::Character::CharacterController
namespace Game::Vehicle {
class DrivableVehicle;
}
namespace Game::Items {
class GameItem;
}

namespace Game::GlobalComponent::Qwest {

class BaseTask;

class IEvent {
public:
    using HitEntity = Character::CharacterController::HitEntity;
    using Faction = Character::CharacterController::Faction;
    using DrivableVehicle = Vehicle::DrivableVehicle;

    virtual ~IEvent() = default;

    virtual void PlayerDeadEvent(SuicideAchievment::DethType type) = 0;
    // killer is the victim's last attacker, or none.
    virtual void NpcKilledEvent(engine::Vector3 position, Faction npcFaction, HitEntity* victim, HitEntity* killer) = 0;
    // relatedTask is the task the pickup was dropped for, or none.
    virtual void PickedQwestItemEvent(engine::Vector3 position, QwestPickupType pickupType, BaseTask* relatedTask) = 0;
    virtual void PointReachedEvent(engine::Vector3 position, BaseTask* task) = 0;
    virtual void PointReachedByVehicleEvent(engine::Vector3 position, BaseTask* task, DrivableVehicle* vehicle) = 0;
    virtual void GetIntoVehicleEvent(DrivableVehicle* vehicle) = 0;
    virtual void GetOutVehicleEvent(DrivableVehicle* vehicle) = 0;
    virtual void PickUpCollectionEvent(std::string_view collectionName) = 0;
    virtual void GetLevelEvent(int level) = 0;
    virtual void GetShopEvent() = 0;
    virtual void VehicleDrawingEvent(DrivableVehicle* vehicle) = 0;
    virtual void BuyItemEvent(Items::GameItem* item) = 0;
};

}  // namespace Game::GlobalComponent::Qwest
