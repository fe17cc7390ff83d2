/*
 * Prepares a hero body for use. Links that are already set win over the search, and a part that is
 * not found is skipped while the others are still set up.
 */
#include "hero/player_initializer.h"

#include "combat/weapon_controller.h"
#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/surface_sensor.h"

using namespace engine;

namespace Game::Character::CharacterController {

ENGINE_TYPE(PlayerInitializer, Behaviour)

void PlayerInitializer::Describe(TypeBuilder<PlayerInitializer>& t) {
    t.Field("PlayerAm", &PlayerInitializer::PlayerAm);
    t.Field("PlayerStatus", &PlayerInitializer::PlayerStatus);
    t.Field("WaterSensor", &PlayerInitializer::WaterSensor);
}

void PlayerInitializer::Initialaize() {
    if (!PlayerAm) PlayerAm = GetComponent<AnimationController>();
    if (!PlayerStatus) PlayerStatus = GetComponent<Player>();
    // The sensor may sit on a child object; the other parts are looked up on the body itself.
    if (!WaterSensor) WaterSensor = GetComponentInChildren<::SurfaceSensor>();
    if (PlayerAm) PlayerAm->Initialization();
    if (PlayerStatus) PlayerStatus->Initialization(true);
    // Has no link of its own, so it is looked up on each call.
    if (auto* weapons = GetComponent<Weapons::WeaponController>()) weapons->Initialization();
    if (WaterSensor) WaterSensor->Init();
}

}  // namespace Game::Character::CharacterController
