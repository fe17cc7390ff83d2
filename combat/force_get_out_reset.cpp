/*
 * Clears the animator's flag once per visit to the state: entry rearms the latch, and the first
 * update past 0.9 of the state's normalized time clears the flag and sets the latch.
 */
#include "combat/force_get_out_reset.h"

using namespace engine;

namespace Game::Enemy {

namespace {
const int forceGetParameter = Animator::StringToHash("ForceGet");
}  // namespace

void ForceGetOutReset::OnStateEnter(Animator*, const AnimatorStateInfo&, int) { reseted = false; }

void ForceGetOutReset::OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int) {
    if (reseted || stateInfo.normalizedTime <= ResetTime) return;
    reseted = true;
    animator->SetBool(forceGetParameter, false);
}

}  // namespace Game::Enemy

ENGINE_TYPE(Game::Enemy::ForceGetOutReset, engine::StateMachineBehaviour)
