// Registers the animation tests' component and state-behaviour types once.
#include "animation_test_support.h"

namespace engine::testing {

ENGINE_TYPE(StateProbe, StateMachineBehaviour)
ENGINE_TYPE(BodyProbe, Behaviour)

}  // namespace engine::testing
