/*
 * Passes the entry of the registered animation state on to the current player controller, if there
 * is one.
 */
#include "hero/grounded_assistant.h"

#include "hero/player_controller.h"

using namespace engine;

ENGINE_TYPE(GroundedAssistant, engine::StateMachineBehaviour)

void GroundedAssistant::OnStateEnter(Animator*, const AnimatorStateInfo&, int) {
    if (PlayerController* controller = PlayerController::instance()) controller->Grounded();
}
