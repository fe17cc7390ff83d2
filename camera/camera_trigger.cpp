/*
 * Registers the trigger marker with the engine as a Behaviour.
 */
#include "camera/camera_trigger.h"

ENGINE_TYPE(Game::Character::Events::CameraTrigger, engine::Behaviour)
