// The base of an NPC's controllers: the one in charge of the NPC is a pooled copy parented under
// it, set up when the NPC switches to it and torn down when it switches away.
#pragma once

#include "platform/animation.h"
#include "platform/engine.h"

namespace Game::Enemy {

class BaseNPC;

class BaseControllerNPC : public engine::Behaviour {
public:
    // Goes onto the NPC's animator while this controller is in charge; none keeps the NPC's own.
    engine::RuntimeAnimatorController* AnimatorWithController = nullptr;

    bool IsInited() const { return isInited; }
    BaseNPC* CurrentControlledNpc() const { return currentControlledNpc.Get(); }

    virtual void Init(BaseNPC* controlledNPC);
    virtual void DeInit();

    static void Describe(engine::TypeBuilder<BaseControllerNPC>& t);

private:
    bool isInited = false;
    engine::Ref<BaseNPC> currentControlledNpc;
};

}  // namespace Game::Enemy
