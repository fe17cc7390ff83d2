/*
 * Swaps the controllers that drive an NPC and sends the NPC back to its pool once it is outside
 * the active sectors. Init puts the quiet controller in charge, and an alarm from a non-friend
 * asks for the smart one; both go through ChangeController, which tears down the old copy and sets
 * up a pooled new one. The current type and the current controller change together, and DeInit
 * clears both so that the next Init starts from None. A slow timer, fed from FixedUpdate, runs the
 * sector check.
 */
#include "combat/base_npc.h"

#include "combat/base_controller_npc.h"
#include "combat/base_status_npc.h"
#include "combat/smart_humanoid_controller.h"
#include "core/pool_manager.h"
#include "core/sector_manager.h"
#include "hero/factions_manager.h"
#include "hero/water_sensor.h"

#include <string>

using namespace engine;
using Game::Character::CharacterController::FactionsManager;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Relations;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::SectorManager;

namespace Game::Enemy {

namespace {
const char* KindName(BaseNPC::NPCControllerType type) {
    switch (type) {
    case BaseNPC::NPCControllerType::Simple: return "Simple";
    case BaseNPC::NPCControllerType::Smart: return "Smart";
    case BaseNPC::NPCControllerType::Pedestrian: return "Pedestrian";
    // None leaves the switch and shares the final return with any value outside the enum.
    case BaseNPC::NPCControllerType::None: break;
    }
    return "None";
}

// Seconds between two sector checks.
constexpr float kSlowUpdatePeriod = 1;
}  // namespace

BaseNPC::BaseNPC() = default;

void BaseNPC::Awake() {
    // The timer is created here and not in the constructor, which is why FixedUpdate tests for it
    // first.
    slowUpdateProc.emplace([this] { SlowUpdate(); }, kSlowUpdatePeriod);
    if (!WaterSensor) WaterSensor = GetComponentInChildren<::WaterSensor>(true);
}

void BaseNPC::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseNPC::Init() {
    ChangeController(QuietControllerType);
    toCheckSectorTimer = ToCheckSectorTime;
}

void BaseNPC::DeInit() { DeInitCurrentController(); }

void BaseNPC::SlowUpdate() {
    // Init sets this to 1, so the first slow update just counts down and the sector test comes
    // with the second at the earliest. That gives a newly taken NPC a short grace period.
    if (toCheckSectorTimer > 0) {
        toCheckSectorTimer -= slowUpdateProc->DeltaTime();
        return;
    }
    // A scene without a sector grid streams nothing, so nobody is left behind.
    const SectorManager* sectors = SectorManager::TryInstance();
    if (!sectors || sectors->IsInActiveSector(transform()->position())) return;
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(gameObject());
}

void BaseNPC::ChangeController(NPCControllerType newControllerType) {
    BaseControllerNPC* controller = nullptr;
    ChangeController(newControllerType, controller);
}

void BaseNPC::ChangeController(NPCControllerType newControllerType, BaseControllerNPC*& controller) {
    // Asking for the kind already in charge rebuilds nothing; the caller still gets the running
    // controller.
    if (newControllerType != currentControllerType) {
        // The link is found before the old controller goes, so a kind the table lacks changes nothing.
        if (const NPCControllerLink* link = FindLink(newControllerType)) {
            DeInitCurrentController();
            InitController(*link);
            // Set after the teardown, which resets the type to None.
            currentControllerType = newControllerType;
        } else {
            Debug::LogError(std::string("Controller type '") + KindName(newControllerType) + "' for NPC '" +
                                gameObject()->name() + "' not assigned!",
                            this);
        }
    }
    // After a failed switch this is still the previous controller, so callers must check what kind
    // they received.
    controller = currentNpcController.Get();
}

const BaseNPC::NPCControllerLink* BaseNPC::FindLink(NPCControllerType type) const {
    for (const NPCControllerLink& link : Controllers) {
        // The first entry of the kind decides. If its template is empty the kind counts as absent,
        // and later entries are not tried.
        if (link.ControllerType == type) return link.Controller ? &link : nullptr;
    }
    return nullptr;
}

void BaseNPC::InitController(const NPCControllerLink& link) {
    GameObject* copy =
        PoolManager::Instance().GetFromPool(link.Controller->gameObject(), transform()->position(), transform()->rotation());
    copy->transform()->SetParent(transform());
    currentNpcController = copy->GetComponent<BaseControllerNPC>();
    // Comes last, when the copy is already placed under the NPC and recorded as current.
    currentNpcController->Init(this);
}

void BaseNPC::DeInitCurrentController() {
    // With no controller in charge just the two resets below run, so a repeated DeInit does no
    // harm.
    if (BaseControllerNPC* current = currentNpcController.Get()) {
        current->DeInit();
        PoolManager::Instance().ReturnToPool(current->gameObject());
    }
    currentControllerType = NPCControllerType::None;
    currentNpcController = nullptr;
}

void BaseNPC::OnAlarm(HitEntity* disturber) {
    if (!disturber || !StatusNpc) return;
    // Both sides need a faction for this test, hence the early return when the disturber or the
    // status is missing.
    if (FactionsManager::Instance().GetRelations(disturber->Faction, StatusNpc->Faction) == Relations::Friendly) return;
    BaseControllerNPC* controller = nullptr;
    ChangeController(NPCControllerType::Smart, controller);
    auto* smart = dynamic_cast<SmartHumanoidController*>(controller);
    // Covers an NPC whose table has no smart controller: the switch failed and another kind, or
    // none, came back.
    if (!smart) return;
    smart->AddPersonalTarget(disturber);
    // Set up once; a further alarm adds its target but leaves an existing calm-down logic in
    // place.
    if (smart->IsInited() && !smart->BackToDummyLogic()) smart->InitBackToDummyLogic();
}

void BaseNPC::TryTalk(TalkingObject::PhraseType type) {
    if (NPCPhrases) NPCPhrases->TalkPhraseOfType(type);
}

}  // namespace Game::Enemy
