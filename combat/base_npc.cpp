#include "combat/base_npc.h"

#include "combat/base_controller_npc.h"
#include "core/pool_manager.h"

#include <stdexcept>
#include <string>

using namespace engine;
using Game::GlobalComponent::PoolManager;

namespace Game::Enemy {

namespace {
const char* KindName(BaseNPC::NPCControllerType type) {
    switch (type) {
    case BaseNPC::NPCControllerType::Simple: return "Simple";
    case BaseNPC::NPCControllerType::Smart: return "Smart";
    case BaseNPC::NPCControllerType::Pedestrian: return "Pedestrian";
    case BaseNPC::NPCControllerType::None: break;
    }
    return "None";
}
}  // namespace

BaseNPC::BaseNPC() = default;
void BaseNPC::Awake() {}
void BaseNPC::FixedUpdate() {}
void BaseNPC::Init() {}
void BaseNPC::DeInit() {}
void BaseNPC::OnAlarm(Character::CharacterController::HitEntity*) {}
void BaseNPC::TryTalk(TalkingObject::PhraseType) {}
void BaseNPC::SlowUpdate() {}

void BaseNPC::ChangeController(NPCControllerType newControllerType) {
    BaseControllerNPC* controller = nullptr;
    ChangeController(newControllerType, controller);
}

void BaseNPC::ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller) {
    if (newControllerType != currentControllerType) {
        DeInitCurrentController();
        const NPCControllerLink* link = nullptr;
        for (const NPCControllerLink& candidate : Controllers) {
            if (candidate.ControllerType == newControllerType) {
                link = &candidate;
                break;
            }
        }
        if (!link || !link->Controller) {
            throw std::runtime_error(std::string("Controller type '") + KindName(newControllerType) + "' for NPC '" +
                                     gameObject()->name() + "' not assigned!");
        }
        GameObject* copy = PoolManager::Instance().GetFromPool(link->Controller->gameObject(), transform()->position(),
                                                               transform()->rotation());
        copy->transform()->SetParent(transform());
        currentNpcController = copy->GetComponent<BaseControllerNPC>();
        currentNpcController->Init(this);
        currentControllerType = newControllerType;
    }
    controller = currentNpcController.Get();
}

void BaseNPC::DeInitCurrentController() {
    if (BaseControllerNPC* current = currentNpcController.Get()) {
        current->DeInit();
        PoolManager::Instance().ReturnToPool(current->gameObject());
    }
    currentControllerType = NPCControllerType::None;
    currentNpcController = nullptr;
}

}  // namespace Game::Enemy
