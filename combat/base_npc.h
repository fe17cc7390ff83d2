// The root of a non-player humanoid: its body, status, voice and the table of controllers it may
// use. Exactly one controller copy is in charge at a time; the NPC starts with its quiet one,
// turns smart when alarmed or hit and calms down again when the smart one finds nobody.
#pragma once

#include "combat/npc_model_links.h"
#include "combat/talking_object.h"
#include "core/initable.h"
#include "core/slow_update_proc.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/physics.h"

#include <cstdint>
#include <optional>
#include <vector>

class WaterSensor;

namespace Game::Character::CharacterController {
class HitEntity;
}

namespace Game::Enemy {

class BaseControllerNPC;
class BaseStatusNPC;

enum class ActionState {
    None = 0,
    Waypoints = 1,
    Enemy = 2,
    RunOut = 3,
};

class BaseNPC : public engine::Behaviour, public IInitable {
public:
    enum class NPCControllerType : std::int32_t { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

    // One controller this NPC may use: its kind and its template.
    class NPCControllerLink {
    public:
        NPCControllerType ControllerType = NPCControllerType::None;
        engine::Ref<BaseControllerNPC> Controller;
        static void Describe(engine::TypeBuilder<NPCControllerLink>& t);
    };

    static constexpr int ToCheckSectorTime = 1;

    std::vector<NPCControllerLink> Controllers;
    NPCControllerType QuietControllerType = NPCControllerType::Simple;
    engine::Ref<engine::Rigidbody> NPCRigidbody;
    engine::Ref<engine::Animator> NPCAnimator;
    engine::Ref<engine::GameObject> RootModel;
    engine::Ref<SpecificNPCLinks> SpecificNpcLinks;
    engine::Ref<BaseStatusNPC> StatusNpc;
    engine::Ref<TalkingObject> NPCPhrases;
    engine::Ref<::WaterSensor> WaterSensor;

    BaseNPC();

    BaseControllerNPC* CurrentController() const { return currentNpcController.Get(); }
    NPCControllerType CurrentControllerType() const { return currentControllerType; }

    void Awake() override;
    void FixedUpdate() override;

    // The pool's take and return.
    void Init() override;
    void DeInit() override;

    // Switches to a pooled copy of the first controller of that kind in Controllers, set up for
    // this NPC, and gives the controller now in charge. A kind the table lacks logs an error and
    // keeps the controller in charge: the NPC is never left without one.
    virtual void ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller);
    void ChangeController(NPCControllerType newControllerType);

    // The answer to an alarm: anyone but a friend turns the NPC smart against the disturber.
    virtual void OnAlarm(Character::CharacterController::HitEntity* disturber);

    void TryTalk(TalkingObject::PhraseType type);

    static void Describe(engine::TypeBuilder<BaseNPC>& t);

private:
    const NPCControllerLink* FindLink(NPCControllerType type) const;
    void InitController(const NPCControllerLink& link);
    void DeInitCurrentController();
    // Once the first second is over, an NPC the streaming has left behind goes back to its pool.
    void SlowUpdate();

    NPCControllerType currentControllerType = NPCControllerType::None;
    engine::Ref<BaseControllerNPC> currentNpcController;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    float toCheckSectorTimer = 0;
};

}  // namespace Game::Enemy
