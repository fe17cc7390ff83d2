/*
 * Registers the lens as an engine type based on Behaviour.
 */
#include "tests/camera/test_lens.h"

ENGINE_TYPE(camera_testing::TestLens, engine::Behaviour)
