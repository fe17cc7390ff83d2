// A small spinning object the hero collects by touching it.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace Game::PickUps {

class PickUp : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> RotateCenter;

    virtual void TakePickUp();
    // Back to the pool; an object the pool does not take is destroyed.
    void ReturnPickup();

    static void Describe(engine::TypeBuilder<PickUp>& t);
};

}  // namespace Game::PickUps
