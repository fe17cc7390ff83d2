/*
 * Runs an NPC as a plain walker by choosing, once per Update, between walking and standing, and by
 * turning the body towards the move point. It never shifts the body itself: it sets one animator
 * flag, and root motion does the rest. Init binds the controller to an NPC and subscribes to hits
 * on its status, and DeInit undoes both. A hit arrives through that subscription and ends this
 * controller's work by swapping in the smart one.
 */
#include "combat/simple_humanoid_controller.h"

#include "combat/base_npc.h"
#include "combat/base_status_npc.h"
#include "combat/dummy_npc_sensor.h"
#include "combat/smart_humanoid_controller.h"
#include "core/game_manager.h"

using namespace engine;

namespace Game::Enemy {

namespace {
const int kWalkHash = Animator::StringToHash("Walk");
}

void SimpleHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    // The NPC's own position is the first goal, so it stands still until SetMovePoint gives it
    // another.
    MovePoint = controlledNPC->transform()->position();
    isMoving = false;
    obstacleSensor = ObstacleSensor ? ObstacleSensor.Get()
                                    : controlledNPC->gameObject()->GetComponentInChildren<DummyNPCSensor>();
    // The walk animation is what carries the body to the move point.
    if (Animator* animator = controlledNPC->NPCAnimator.Get()) animator->SetApplyRootMotion(true);
    if (BaseStatusNPC* status = controlledNPC->StatusNpc.Get()) {
        hitSource = status;
        hitSubscription = status->OnHitEvent.Subscribe([this](HitEntity* disturber) { BecomeSmartOnHit(disturber); },
                                                       this, "BecomeSmartOnHit");
    }
}

void SimpleHumanoidController::DeInit() {
    // Unsubscribes through the stored reference, the same object that Init subscribed to. It is
    // null when the NPC had no status.
    if (HitEntity* status = hitSource.Get()) status->OnHitEvent.Unsubscribe(hitSubscription);
    hitSource = nullptr;
    hitSubscription = 0;
    obstacleSensor = nullptr;
    isMoving = false;
    BaseControllerNPC::DeInit();
}

void SimpleHumanoidController::Update() {
    BaseNPC* npc = CurrentControlledNpc();
    if (!IsInited() || !npc) return;
    // Both tests are taken fresh, and the sensor is asked only while the point is still out of
    // reach. A blocked NPC stands but goes on turning below.
    isMoving = !PointReached() && WayIsFree();
    LerpLookToPoint(npc->transform(), Time::deltaTime());
    if (isMoving) {
        MoveToPoint();
    } else {
        StayOnPosition();
    }
}

bool SimpleHumanoidController::PointReached() const {
    // Height counts here, unlike in the turning: with StoppingDistance 1, a point 2 units overhead
    // is not reached by standing under it.
    return Vector3::Distance(CurrentControlledNpc()->transform()->position(), MovePoint) <= StoppingDistance;
}

bool SimpleHumanoidController::WayIsFree() const { return !obstacleSensor || obstacleSensor->CanMove(); }

void SimpleHumanoidController::LerpLookToPoint(Transform* body, float time) const {
    const Vector3 position = body->position();
    const Vector3 dir = (Vector3{MovePoint.x, position.y, MovePoint.z} - position).normalized();
    // Standing on the point itself there is nowhere to face.
    if (dir == Vector3::zero) return;
    const Vector3 forward = body->forward();
    // Runs from 0 when facing the point through 0.5 at a right angle to 1 when facing away.
    // Dividing by it evens out the turn: with RotateSpeed 1 and a 0.02 s frame, 180 degrees takes
    // a 0.02 share and 90 degrees a 0.04 share, both 3.6 degrees. At 0 the division is skipped.
    const float t = 0.5f - 0.5f * Vector3::Dot(dir, forward);
    if (t > 0) body->SetForward(Vector3::Slerp(forward, dir, Mathf::Min(1.0f, RotateSpeed * time / t)));
}

void SimpleHumanoidController::MoveToPoint() { SetWalk(true); }

void SimpleHumanoidController::StayOnPosition() { SetWalk(false); }

void SimpleHumanoidController::SetWalk(bool walk) {
    if (Animator* animator = CurrentControlledNpc()->NPCAnimator.Get()) animator->SetBool(kWalkHash, walk);
}

void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
    BaseNPC* npc = CurrentControlledNpc();
    if (!npc) return;
    // The switch tears this controller down and returns it to the pool; only locals are used after it.
    BaseControllerNPC* controller = nullptr;
    npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
    auto* smart = dynamic_cast<SmartHumanoidController*>(controller);
    // Without a smart controller there is nobody to hand the attacker to, so the hit ends here.
    if (!smart) return;
    smart->InitBackToDummyLogic();
    if (DebugLog_SimpleHumanoidController && Managers::GameManager::ShowDebugs) {
        Debug::Log("Attacked by " + (disturber ? disturber->name() : std::string("nobody")), npc);
    }
    smart->AddPersonalTarget(disturber);
}

// MovePoint is not listed because Init overwrites it.
void SimpleHumanoidController::Describe(TypeBuilder<SimpleHumanoidController>& t) {
    t.Field("DebugLog_SimpleHumanoidController", &SimpleHumanoidController::DebugLog_SimpleHumanoidController);
    t.Field("StoppingDistance", &SimpleHumanoidController::StoppingDistance);
    t.Field("RotateSpeed", &SimpleHumanoidController::RotateSpeed);
    t.Field("ObstacleSensor", &SimpleHumanoidController::ObstacleSensor);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::SimpleHumanoidController, Game::Enemy::BaseControllerNPC)
