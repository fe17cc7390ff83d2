// The root of a non-player humanoid. The hero's side reads how the NPC takes a fight and switches
// the NPC to the controller a fight needs.
#pragma once

#include "platform/engine.h"

#include <cstdint>
#include <vector>

namespace Game::Enemy {

class BaseControllerNPC;

enum class ActionType {
    Coward = 0,
    Neutral = 1,
    Agressive = 2,
};

class BaseNPC : public engine::Behaviour {
public:
    enum class NPCControllerType : std::int32_t { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

    class NpcLinks {
    public:
        ActionType SmartActionType = ActionType::Neutral;
        static void Describe(engine::TypeBuilder<NpcLinks>& t);
    };

    // One controller this NPC may use: its kind and its template.
    class NPCControllerLink {
    public:
        NPCControllerType ControllerType = NPCControllerType::None;
        engine::Ref<BaseControllerNPC> Controller;
        static void Describe(engine::TypeBuilder<NPCControllerLink>& t);
    };

    std::vector<NPCControllerLink> Controllers;
    NpcLinks SpecificNpcLinks;

    BaseControllerNPC* CurrentController() const { return currentNpcController.Get(); }
    NPCControllerType CurrentControllerType() const { return currentControllerType; }

    // Switches to a pooled copy of the first controller of that kind in Controllers, set up for
    // this NPC, and gives the controller now in charge. Throws "Controller type '<kind>' for NPC
    // '<name>' not assigned!" when Controllers has none.
    virtual void ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller);
    void ChangeController(NPCControllerType newControllerType);

    static void Describe(engine::TypeBuilder<BaseNPC>& t);

private:
    void DeInitCurrentController();

    NPCControllerType currentControllerType = NPCControllerType::None;
    engine::Ref<BaseControllerNPC> currentNpcController;
};

}  // namespace Game::Enemy
