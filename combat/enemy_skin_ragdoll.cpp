/*
 * Puts the chosen texture of the caller's list on the ragdoll's material.
 */
#include "combat/enemy_skin_ragdoll.h"

#include <cstddef>

using namespace engine;

namespace Game::Enemy {

void EnemySkinRagdoll::SetSkin(int index, std::span<const Ref<Texture2D>> listTextures) {
    MeshRenderer* renderer = mesh.Get();
    // A list of 3 accepts 0 to 2, and an empty list accepts nothing; a missing mesh is passed over
    // as well.
    if (!renderer || index < 0 || static_cast<std::size_t>(index) >= listTextures.size()) return;
    renderer->material()->SetMainTexture(listTextures[static_cast<std::size_t>(index)].Get());
}

void EnemySkinRagdoll::Describe(TypeBuilder<EnemySkinRagdoll>& t) { t.Field("mesh", &EnemySkinRagdoll::mesh); }

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::EnemySkinRagdoll, engine::Behaviour)
