// Loads the scene's baked navigation mesh when it wakes.
#pragma once

#include "platform/engine.h"

#include <string>

namespace Game::GlobalComponent {

class NavMeshLoader : public engine::Behaviour {
public:
    // Relative to the content folder, and inside it ("navigation/Game.navmesh").
    std::string Path;

    // A path that leaves the content folder, or a missing or malformed file, throws and keeps the
    // current mesh.
    void Awake() override;

    static void Describe(engine::TypeBuilder<NavMeshLoader>& t);
};

}  // namespace Game::GlobalComponent
