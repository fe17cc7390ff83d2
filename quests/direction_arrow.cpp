/*
 * Places and turns the arrow once per physics step. FixedUpdate asks Target where to point, then
 * picks an anchor: the vehicle being driven, else the ragdoll's hips, else the hero, and adds the
 * bob. Hiding switches off only `Visual`, so the step keeps running and can show it again.
 */
#include "quests/direction_arrow.h"

#include "hero/player.h"
#include "hero/player_interactions_manager.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"
#include "vehicles/drivable_vehicle.h"
#include "vehicles/vehicle_model.h"

#include <cmath>

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(DirectionArrow, Behaviour)

void DirectionArrow::Describe(TypeBuilder<DirectionArrow>& t) {
    t.Field("Shift", &DirectionArrow::Shift);
    t.Field("AnimSpeed", &DirectionArrow::AnimSpeed);
    t.Field("Visual", &DirectionArrow::Visual);
}

void DirectionArrow::Start() {
    if (!Visual && transform()->childCount() > 0) Visual = transform()->GetChild(0)->gameObject();
    const Character::CharacterController::Player* hero = Character::PlayerInteractionsManager::Player();
    // Without a hero yet the offset in use is plain Shift.
    RefreshShift(hero ? hero->NPCShootVectorOffset() : Vector3::zero);
}

// Resolved anew at each step, so a change of marked quest or of its target is followed without any
// notice.
Transform* DirectionArrow::Target() const {
    const GameEventManager* hub = GameEventManager::TryInstance();
    const Qwest* marked = hub ? hub->MarkedQwest : nullptr;
    return marked ? marked->GetQwestTarget() : nullptr;
}

void DirectionArrow::ShowVisual(bool shown) {
    GameObject* visual = Visual.Get();
    if (visual && visual->activeSelf() != shown) visual->SetActive(shown);
}

void DirectionArrow::FixedUpdate() {
    const Transform* target = Target();
    const Character::CharacterController::Player* hero = Character::PlayerInteractionsManager::Player();
    if (!target || !hero) {
        ShowVisual(false);
        return;
    }
    ShowVisual(true);
    Transform* self = transform();
    // Swings between 0.3 ahead at phase 0 and 0.3 behind at PI, along the direction left by the
    // previous LookAt.
    const Vector3 bob = self->forward() * (std::cos(animValue) * BobDistance);
    const Character::PlayerInteractionsManager* interactions = Character::PlayerInteractionsManager::Instance();
    const Vehicle::DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
    if (vehicle && interactions->IsDrivingAVehicle()) {
        const Vehicle::VehicleSpecific* model = Vehicle::VehicleSpecific::Of(*vehicle);
        const Vector3 offset = model ? model->ArrowPosOffset : Vector3::zero;
        // The offset is in the vehicle's own space, so it turns with the vehicle.
        self->SetPosition(vehicle->transform()->TransformPoint(offset) + bob);
    } else if (const Transform* hips = hero->GetRagdollHips()) {
        // Eases towards the hips instead of jumping: at a step of 0.02 s it covers 5 * 0.02 = 0.1
        // of the remaining way.
        self->SetPosition(Vector3::Lerp(self->position(), hips->position() + Shift + bob, RagdollFollowRate * Time::deltaTime()));
    } else {
        self->SetPosition(hero->transform()->position() + currShift + bob);
    }
    self->LookAt(target->position());
    animValue += AnimSpeed;
    // The cosine is the same at PI and -PI, so the wrap hardly shows. With a step of 0.4 from 0,
    // the eighth step reaches 3.2 and wraps.
    if (animValue > Mathf::PI) animValue = -Mathf::PI;
}

}  // namespace Game::GlobalComponent::Qwest
