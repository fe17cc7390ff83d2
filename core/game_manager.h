// The game-wide flags, on a scene object.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <vector>

namespace Game::Managers {

class GameManager : public engine::Behaviour {
public:
    // Debug log lines are written only while this is set.
    static inline bool ShowDebugs = false;

    bool IsTransformersGame = false;
    // Control-panel kinds of the transformation variant.
    std::vector<int> TransformationTypes;

    // The registered instance, else the first in the scene.
    static GameManager* Instance();
    void Awake() override;

    static void Describe(engine::TypeBuilder<GameManager>& t);

private:
    static inline SceneSingleton<GameManager> instance{"GameManager"};
};

}  // namespace Game::Managers
