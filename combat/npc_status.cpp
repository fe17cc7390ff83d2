/*
 * Holds the field descriptions and type registrations of several NPC classes, plus the one piece
 * of start-up work among them, making room under the hands. Each Describe pairs a text name with a
 * member.
 */
#include "combat/base_controller_npc.h"
#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/npc_model_links.h"
#include "combat/weapon_for_smart_humanoid_npc.h"
#include "hero/water_sensor.h"

namespace Game::Enemy {

// Either hand may be unset; the other still gets its room for one child.
void SpecificNPCLinks::Awake() {
    if (LeftHand) LeftHand->transform()->ReserveChildren(1);
    if (RightHand) RightHand->transform()->ReserveChildren(1);
}

// The text names are separate from the C++ identifiers, so renaming a member here does not change
// the name it is described under.
void SpecificNPCLinks::Describe(engine::TypeBuilder<SpecificNPCLinks>& t) {
    t.Field("Hips", &SpecificNPCLinks::Hips);
    t.Field("Head", &SpecificNPCLinks::Head);
    t.Field("LeftHand", &SpecificNPCLinks::LeftHand);
    t.Field("RightHand", &SpecificNPCLinks::RightHand);
    t.Field("ModelColliders", &SpecificNPCLinks::ModelColliders);
    t.Field("UsingWeapons", &SpecificNPCLinks::UsingWeapons);
    t.Field("SmartActionType", &SpecificNPCLinks::SmartActionType);
    t.Field("SmartSprintTime", &SpecificNPCLinks::SmartSprintTime);
}

// Pairs a controller type with its controller; BaseNPC describes its Controllers field separately.
void BaseNPC::NPCControllerLink::Describe(engine::TypeBuilder<NPCControllerLink>& t) {
    t.Field("ControllerType", &NPCControllerLink::ControllerType);
    t.Field("Controller", &NPCControllerLink::Controller);
}

void BaseNPC::Describe(engine::TypeBuilder<BaseNPC>& t) {
    t.Field("Controllers", &BaseNPC::Controllers);
    t.Field("QuietControllerType", &BaseNPC::QuietControllerType);
    t.Field("NPCRigidbody", &BaseNPC::NPCRigidbody);
    t.Field("NPCAnimator", &BaseNPC::NPCAnimator);
    t.Field("RootModel", &BaseNPC::RootModel);
    t.Field("SpecificNpcLinks", &BaseNPC::SpecificNpcLinks);
    t.Field("StatusNpc", &BaseNPC::StatusNpc);
    t.Field("NPCPhrases", &BaseNPC::NPCPhrases);
    t.Field("WaterSensor", &BaseNPC::WaterSensor);
}

void BaseControllerNPC::Describe(engine::TypeBuilder<BaseControllerNPC>& t) {
    t.Field("AnimatorWithController", &BaseControllerNPC::AnimatorWithController);
}

// The described name and the member are both BaseNPC, the same word as the class; inside this
// class the qualified name means the member.
void BaseStatusNPC::Describe(engine::TypeBuilder<BaseStatusNPC>& t) {
    t.Field("BaseNPC", &BaseStatusNPC::BaseNPC);
}

}  // namespace Game::Enemy

// The second argument names the base type; the controller link is a plain struct without one,
// hence void.
ENGINE_TYPE(Game::Enemy::SpecificNPCLinks, engine::Behaviour)
ENGINE_TYPE(Game::Enemy::BaseNPC::NPCControllerLink, void)
ENGINE_TYPE(Game::Enemy::BaseNPC, engine::Behaviour)
ENGINE_TYPE(Game::Enemy::BaseStatusNPC, Game::Character::CharacterController::HitEntity)
