/*
 * Tells the hub when the driving hero reaches the point of a task. The trigger first rules out a
 * missing task and a hero on foot, then checks that the collider belongs to the hero or its
 * vehicle, and only then raises the event, which carries the task the point was placed for.
 */
#include "quests/qwest_vehicle_point.h"

#include "hero/character_source.h"
#include "hero/player_interactions_manager.h"
#include "platform/physics/sphere_collider.h"
#include "quests/game_event_manager.h"
#include "vehicles/drivable_vehicle.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestVehiclePoint, Behaviour)

void QwestVehiclePoint::OnTriggerEnter(Collider* other) {
    if (!Task || !other) return;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    // Walking into the point does not count, even with a vehicle used earlier still remembered.
    if (!interactions || !interactions->IsDrivingAVehicle()) return;
    // The seated hero's own collider is off: the vehicle it drives brings it in.
    const bool hero = other->GetComponentInParent<CharacterSource>() ||
                      other->GetComponentInParent<Vehicle::DrivableVehicle>() == interactions->LastDrivableVehicle.Get();
    if (!hero) return;
    if (GameEventManager* hub = GameEventManager::TryInstance()) {
        // The position sent is the point's own, not the vehicle's.
        hub->Event.PointReachedByVehicleEvent(transform()->position(), Task, interactions->LastDrivableVehicle.Get());
    }
}

void QwestVehiclePoint::SetRadius(float radius) {
    if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetRadius(radius);
}

}  // namespace Game::GlobalComponent::Qwest
