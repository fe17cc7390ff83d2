/*
 * Turns calls from event sources into logical input records. Each handler picks the record and the
 * kind of value, and Post stores it straight in the manager's array, past GameInput::SetInput. No
 * preset instance is needed, since the manager is fetched on every call.
 */
#include "input/custom_input.h"

#include "input/input_manager.h"
#include "platform/input.h"

using engine::Vector2;

ENGINE_TYPE(CustomInput, GameInput)

void CustomInput::Post(InputType type, InputValue value) {
    ::Input& record = InputManager::Instance()->GetInput(type);
    // The variant keeps the argument's own type, and a typed read of another kind throws, so Zoom
    // must stay a float.
    record.Value = value;
    record.Valid = true;
}

void CustomInput::OnPan(Vector2 delta) { Post(InputType::Pan, delta); }
void CustomInput::OnZoom(float delta) { Post(InputType::Zoom, delta); }
void CustomInput::OnRotate(Vector2 delta) { Post(InputType::Rotate, delta); }
void CustomInput::OnMove(Vector2 direction) { Post(InputType::Move, direction); }
void CustomInput::OnAim(bool on) { Post(InputType::Aim, on); }
void CustomInput::OnFire(bool on) { Post(InputType::Fire, on); }
void CustomInput::OnCrouch(bool on) { Post(InputType::Crouch, on); }
void CustomInput::OnWalk(bool on) { Post(InputType::Walk, on); }
void CustomInput::OnSprint(bool on) { Post(InputType::Sprint, on); }
void CustomInput::OnJump(bool on) { Post(InputType::Jump, on); }
void CustomInput::OnDie(bool on) { Post(InputType::Die, on); }

// A miss posts nothing and leaves an earlier way point standing.
void CustomInput::OnWaypoint() {
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::Vector3 point; FindWaypointPosition({pointer.x, pointer.y}, point)) Post(InputType::WaypointPos, point);
}
