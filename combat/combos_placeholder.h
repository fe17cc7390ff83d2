// Moves its object under the combo manager's, so that combo effects made elsewhere live and go
// with the manager.
#pragma once

#include "platform/engine.h"

namespace Game::Character {

class CombosPlaceholder : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Game::Character
