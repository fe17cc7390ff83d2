#include "hero/npc_sensor.h"

#include "combat/base_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "core/game_manager.h"
#include "hero/hit_entity.h"

using namespace engine;
using Game::Character::CharacterController::HitEntity;
using Game::Enemy::SmartHumanoidController;

SmartHumanoidController* NPCSensor::InitedController() const {
    SmartHumanoidController* controller = SmartNpcController.Get();
    if (!controller) {
        const auto* npc = GetComponentInParent<Game::Enemy::BaseNPC>();
        controller = npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
    }
    return controller && controller->IsInited() ? controller : nullptr;
}

void NPCSensor::OnTriggerEnter(Collider* other) {
    SmartHumanoidController* controller = other ? InitedController() : nullptr;
    if (!controller) return;
    if (HitEntity* entity = other->GetComponentInParent<HitEntity>()) controller->AddTarget(entity, false);
}

void NPCSensor::OnTriggerExit(Collider* other) {
    SmartHumanoidController* controller = other ? InitedController() : nullptr;
    if (!controller) return;
    HitEntity* entity = other->GetComponentInParent<HitEntity>();
    if (!entity) return;
    if (DebugLog && Game::Managers::GameManager::ShowDebugs) Debug::Log(entity->name(), this);
    controller->RemoveTarget(entity, true);
}

void NPCSensor::Describe(TypeBuilder<NPCSensor>& t) {
    t.Field("DebugLog", &NPCSensor::DebugLog);
    t.Field("SmartNpcController", &NPCSensor::SmartNpcController);
}

ENGINE_TYPE(NPCSensor, engine::Behaviour)
