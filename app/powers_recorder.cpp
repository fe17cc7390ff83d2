/*
 * Measures the hero's use of its powers by comparing its state in each frame with the last one
 * seen. Attach finds the hero and its components, and Sample does nothing before that. Most
 * counters rise once when a state begins, however long it lasts, while flying and gliding add up
 * time.
 */
#include "app/powers_recorder.h"

#include "hero/dont_go_through_things.h"
#include "hero/player.h"
#include "platform/json.h"

#include <algorithm>

using namespace engine;
using Game::Character::CharacterController::AnimState;
using Game::Character::CharacterController::Player;

namespace app {

void PowersRecorder::Attach() {
    Player* found = FindObjectOfType<Player>();
    // Finding the same hero again changes nothing; another hero replaces it while the totals run
    // on.
    if (!found || found == hero.Get()) return;
    hero = found;
    body = found->GetComponent<AnimationController>();
    guard = found->GetComponent<DontGoThroughThings>();
    seen = true;
}

void PowersRecorder::Sample(float deltaTime) {
    if (!hero || !body) return;
    // A knocked-down hero is its ragdoll until it gets up.
    const bool down = hero->CurrentRagdoll() != nullptr;
    // Checked before the return for an inactive hero, so a knock-down that switches the hero off
    // is still noticed.
    if (wasDown && !down) ++getUps;
    wasDown = down;
    if (!hero->isActiveAndEnabled()) return;

    using enum AnimationController::RopeShootState;
    const AnimationController::RopeShootState rope = body->RopeState();
    if (rope == Flying && lastRope != Flying) ++ropeFlights;
    // A drag counts when its starting state ends, whatever state follows; a rope flight counts
    // when it begins.
    if (lastRope == DragStarting && rope != DragStarting) ++drags;
    lastRope = rope;

    if (body->IsGliding()) secondsGliding += deltaTime;
    if (body->IsSuperFlying) secondsFlying += deltaTime;
    const float y = hero->transform()->position().y;
    // The first height is taken as it is, so a hero that stays below zero still gets its real
    // peak.
    highestPoint = heightSeen ? std::max(highestPoint, y) : y;
    heightSeen = true;

    const bool climbing = body->IsWallClimbing();
    if (climbing && !wasClimbing) ++wallsClimbed;
    wasClimbing = climbing;
    const bool pullingUp = body->IsPullingUp();
    if (pullingUp && !wasPullingUp) ++pullUps;
    wasPullingUp = pullingUp;
    const bool vaulting = body->CurAnimState() == AnimState::Obstacle;
    if (vaulting && !wasVaulting) ++vaults;
    wasVaulting = vaulting;
}

Json PowersRecorder::ToJson() const {
    // The guard keeps its own count of corrections, read only here; without a guard it is 0.
    return Json{{"ropeFlights", ropeFlights},     {"drags", drags},
                {"secondsGliding", secondsGliding}, {"secondsFlying", secondsFlying},
                {"highestPoint", highestPoint},   {"wallsClimbed", wallsClimbed},
                {"pullUps", pullUps},             {"vaults", vaults},
                {"tunnellingCorrections", guard ? guard->Corrections() : 0},
                {"getUps", getUps}};
}

}  // namespace app
