#include "combat/humanoid_npc.h"

namespace Game::Enemy {

void HumanoidNPC::Smash() {}

void HumanoidNPC::Describe(engine::TypeBuilder<HumanoidNPC>&) {}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::HumanoidNPC, Game::Enemy::BaseNPC)
