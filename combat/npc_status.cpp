#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/base_status_npc.h"

namespace Game::Enemy {

void BaseNPC::NpcLinks::Describe(engine::TypeBuilder<NpcLinks>& t) {
    t.Field("SmartActionType", &NpcLinks::SmartActionType);
}

void BaseNPC::NPCControllerLink::Describe(engine::TypeBuilder<NPCControllerLink>& t) {
    t.Field("ControllerType", &NPCControllerLink::ControllerType);
    t.Field("Controller", &NPCControllerLink::Controller);
}

void BaseNPC::Describe(engine::TypeBuilder<BaseNPC>& t) {
    t.Field("Controllers", &BaseNPC::Controllers);
    t.Field("SpecificNpcLinks", &BaseNPC::SpecificNpcLinks);
}

void BaseStatusNPC::Describe(engine::TypeBuilder<BaseStatusNPC>& t) {
    t.Field("BaseNPC", &BaseStatusNPC::BaseNPC);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::BaseNPC::NpcLinks, void)
ENGINE_TYPE(Game::Enemy::BaseNPC::NPCControllerLink, void)
ENGINE_TYPE(Game::Enemy::BaseNPC, engine::Behaviour)
ENGINE_TYPE(Game::Enemy::BaseStatusNPC, Game::Character::CharacterController::HitEntity)
