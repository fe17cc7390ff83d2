/*
 * Ties the flight particles to the default hero's events: Start looks up the hero and its
 * animation controller, then subscribes, and OnDestroy gives the four tokens back through the same
 * two references.
 */
#include "combat/vfx_triggerable_on_fly.h"

#include "hero/animation_controller.h"
#include "hero/player.h"
#include "hero/player_manager.h"

using namespace engine;
using Game::Character::CharacterController::PlayerManager;

void VFXTriggerableOnFly::Start() {
    // The base stops the particles, so it has to run before the flight check below, or it would
    // undo a StartVFX made there.
    TriggerableVFX::Start();
    PlayerManager* players = PlayerManager::Instance();
    hero = players ? players->DefaulPlayer.Get() : nullptr;
    flight = players ? players->DefaulAnimationController.Get() : nullptr;
    // The subscriptions catch later take-offs only, so a hero already in the air is handled here.
    if (hero && hero->IsFlying()) StartVFX();
    SetTriggerEvent();
}

void VFXTriggerableOnFly::OnDestroy() {
    TriggerableVFX::OnDestroy();
    UnsetTriggerEvent();
}

void VFXTriggerableOnFly::SetTriggerEvent() {
    if (flight) {
        started = flight->StartSuperFlyEvent.Subscribe([this] { StartVFX(); });
        stopped = flight->StopSuperFlyEvent.Subscribe([this] { StopVFX(); });
    }
    if (hero) {
        disabled = hero->PlayerDisableEvent.Subscribe([this] { StopVFX(); });
        enabled = hero->PlayerEnableEvent.Subscribe([this] { StopVFX(); });
    }
}

void VFXTriggerableOnFly::UnsetTriggerEvent() {
    if (flight) {
        flight->StartSuperFlyEvent.Unsubscribe(started);
        flight->StopSuperFlyEvent.Unsubscribe(stopped);
    }
    if (hero) {
        hero->PlayerDisableEvent.Unsubscribe(disabled);
        hero->PlayerEnableEvent.Unsubscribe(enabled);
    }
}

ENGINE_TYPE(VFXTriggerableOnFly, TriggerableVFX)
