/*
 * Compares the hero from one frame to the next and adds up what changed: path length, falls into a
 * ragdoll, and the states it passed through. Attach binds a hero, and until it has found one
 * Sample does nothing. Sample keeps visited states as flags by index, and ToJson turns the set
 * flags back into names. Fall damage comes in apart from the sampling, through a listener on the
 * hero's damage event. Binding another hero keeps the totals running but restarts the animator
 * flags if that hero has a base layer.
 */
#include "app/hero_recorder.h"

#include "hero/player.h"
#include "platform/animation.h"
#include "platform/json.h"

#include <array>

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::Player;

namespace app {

namespace {

// The order must follow the values of moveState(), because Sample sets a bit by that value and
// ToJson reads the name at the same index.
constexpr std::array<const char*, 7> kMoveStateNames = {"Default", "Aim", "Crouch", "Sprint", "Fly", "FlySprint", "FlyAim"};

const AnimatorControllerLayer* BaseLayer(const Animator* animator) {
    const RuntimeAnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
    return controller && !controller->layers().empty() ? &controller->layers().front() : nullptr;
}

}  // namespace

void HeroRecorder::Attach() {
    Player* found = FindObjectOfType<Player>();
    // Returning for the hero already bound keeps a repeated call from adding a second listener,
    // which would count each landing twice.
    if (!found || found == hero.Get()) return;
    hero = found;
    seen = true;
    animator = hero->GetComponent<Animator>();
    if (const AnimatorControllerLayer* layer = BaseLayer(animator.Get())) animatorStates.assign(layer->states.size(), false);
    // Starting from the new hero's own position keeps the gap between two heroes out of the
    // distance.
    last = hero->transform()->position();
    Player* body = hero.Get();
    // Hard landings are the collision damage the hero takes on its own.
    body->DamageEvent.Subscribe([this, body](float damage, auto*) {
        if (body->LastDamageType == DamageType::Collision) fallDamage += damage;
    });
}

void HeroRecorder::Sample() {
    if (!hero) return;
    // This comes before the return for an inactive hero, so a knock-down counts even while the
    // hero is disabled. A ragdoll lasting 50 frames adds one, on its first frame.
    const bool down = hero->CurrentRagdoll() != nullptr;
    if (down && !wasDown) ++knockDowns;
    wasDown = down;
    const bool active = hero->isActiveAndEnabled();
    const bool resumed = active && !wasActive;
    wasActive = active;
    if (!active) return;

    // Back from a ragdoll the hero stands where the ragdoll lay: that slide is not walked.
    const Vector3 position = hero->transform()->position();
    if (!resumed) distance += Vector3::Distance(position, last);
    last = position;
    moveStates.set(static_cast<std::size_t>(hero->moveState()));
    if (const AnimatorControllerLayer* layer = BaseLayer(animator.Get())) {
        const auto it = layer->stateByHash.find(animator->GetCurrentAnimatorStateInfo(0).shortNameHash);
        if (it != layer->stateByHash.end() && static_cast<std::size_t>(it->second) < animatorStates.size()) {
            animatorStates[static_cast<std::size_t>(it->second)] = true;
        }
    }
}

Json HeroRecorder::ToJson() const {
    Json moves = Json::array();
    for (std::size_t i = 0; i < kMoveStateNames.size(); ++i) {
        if (moveStates[i]) moves.push_back(kMoveStateNames[i]);
    }
    Json states = Json::array();
    if (const AnimatorControllerLayer* layer = BaseLayer(animator.Get())) {
        for (std::size_t i = 0; i < animatorStates.size(); ++i) {
            if (animatorStates[i]) states.push_back(layer->states[i].name);
        }
    }
    return Json{{"distance", distance},
                {"moveStates", moves},
                {"animatorStates", states},
                {"fallDamage", fallDamage},
                {"knockDowns", knockDowns},
                {"health", hero ? hero->Health.Current : 0.0f}};
}

}  // namespace app
