/*
 * Turns trigger contacts into greetings and vehicle reports. Entering asks a talker for one
 * greeting, while staying repeats the vehicle report for as long as the contact lasts.
 */
#include "hero/character_sensor.h"

#include "combat/talking_object.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "vehicles/drivable_vehicle.h"

using Game::Character::PlayerInteractionsManager;
using Game::Enemy::TalkingObject;
using Game::Vehicle::DrivableVehicle;

void CharacterSensor::OnTriggerEnter(engine::Collider* other) {
    TalkingObject* voice = other ? other->GetComponentInParent<TalkingObject>() : nullptr;
    if (voice && voice->IsGreetingAvaible()) voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);
}

void CharacterSensor::OnTriggerStay(engine::Collider* other) {
    DrivableVehicle* vehicle = other ? other->GetComponentInParent<DrivableVehicle>() : nullptr;
    if (!vehicle) return;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    if (!interactions) return;
    const Game::Character::CharacterController::Player* hero = PlayerInteractionsManager::Player();
    // Read again on every call, so a vehicle already in range turns from candidate into obstacle
    // once the walk begins. Without a hero it counts as a candidate.
    if (hero && hero->MoveToCar) {
        interactions->AddObstacle(vehicle);
    } else {
        interactions->NewNearestVehicle(vehicle);
    }
}

ENGINE_TYPE(CharacterSensor, engine::Behaviour)
