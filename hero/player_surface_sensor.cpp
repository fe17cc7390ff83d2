/*
 * Each engine callback runs the base sensor's own step first, so FixedUpdate acts on the water
 * state that step has just measured.
 */
#include "hero/player_surface_sensor.h"

#include "camera/underwater_effect.h"
#include "hero/player.h"
#include "hero/player_interactions_manager.h"

using namespace engine;
using Game::Character::PlayerInteractionsManager;
using Game::Character::CharacterController::Player;

ENGINE_TYPE(PlayerSurfaceSensor, SurfaceSensor)

void PlayerSurfaceSensor::Describe(TypeBuilder<PlayerSurfaceSensor>& t) {
    t.Field("player", &PlayerSurfaceSensor::player);
}

void PlayerSurfaceSensor::Awake() {
    SurfaceSensor::Awake();
    // A player set by the scene wins; the object's own component is just the fallback.
    if (!player) player = GetComponent<Player>();
    underwaterEffect = Game::GlobalComponent::UnderwaterEffect::Instance();
}

void PlayerSurfaceSensor::Start() {
    SurfaceSensor::Start();
    interactions = PlayerInteractionsManager::Instance();
}

void PlayerSurfaceSensor::FixedUpdate() {
    SurfaceSensor::FixedUpdate();
    if (Player* hero = player.Get(); hero && interactions && interactions->inVehicle) hero->CheckDrowning();
    // With neither water test true the effect keeps the last depth it was given.
    if (auto* effect = underwaterEffect.Get(); effect && (AboveWater() || InWater())) effect->SetDepth(waterHeight);
}
