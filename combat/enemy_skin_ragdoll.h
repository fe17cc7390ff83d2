// The skin of an NPC's ragdoll: one entry of a texture list on the body's material.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

#include <span>

namespace Game::Enemy {

class EnemySkinRagdoll : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> mesh;

    // The game keeps no texture list yet, so the caller hands the list in; an index outside it
    // changes nothing.
    void SetSkin(int index, std::span<const engine::Ref<engine::Texture2D>> listTextures);

    static void Describe(engine::TypeBuilder<EnemySkinRagdoll>& t);
};

}  // namespace Game::Enemy
