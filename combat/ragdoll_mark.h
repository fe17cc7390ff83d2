// Marks the hips of a ragdoll whose humanoid is dead or already back on its feet: a loose body
// that blasts push but nothing else owns.
#pragma once

#include "platform/engine.h"

namespace Game::Enemy {

class RagdollMark : public engine::Behaviour {};

}  // namespace Game::Enemy
