/*
 * Declares StepDriver to the engine as a Behaviour, outside the shared header.
 */
#include "hero/hero_body.h"

namespace hero_testing {

using engine::Behaviour;
ENGINE_TYPE(StepDriver, Behaviour)

}  // namespace hero_testing
