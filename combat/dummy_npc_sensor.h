// The trigger in front of a walker: the way counts as free 1 s after the last contact.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::Enemy {

class DummyNPCSensor : public engine::Behaviour {
public:
    bool CanMove() const { return counter <= 0; }

    void Update() override;
    // Anything in the trigger holds the way shut for one more second.
    void OnTriggerStay(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<DummyNPCSensor>& t);

private:
    float counter = 0;
};

}  // namespace Game::Enemy
