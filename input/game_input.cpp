/*
 * Holds what the presets share: smoothing filters, the guarded write into a record, and the search
 * for a solid point under a screen position. The two static helpers work without a preset
 * instance, but FilterPad needs the filter that Awake creates, so a preset that overrides Awake
 * must call this one before using it.
 */
#include "input/game_input.h"

#include "camera/camera_collision.h"
#include "camera/camera_manager.h"
#include "platform/physics.h"
#include "platform/render.h"

#include <algorithm>
#include <array>
#include <span>

using namespace engine;

ENGINE_TYPE(GameInput, Behaviour)

void GameInput::Awake() {
    mouseFilter = std::make_unique<InputFilter>(10, 0.5f);
    // Nine of the ten samples count, weighing 1, 0.6, 0.36 and so on; a smaller factor follows the
    // input faster.
    padFilter = std::make_unique<InputFilter>(10, 0.6f);
    resetInputArray = true;
}

void GameInput::SetInput(InputArray& inputs, InputType type, InputValue value) {
    Input& record = inputs[static_cast<std::size_t>(type)];
    if (!record.Enabled) return;
    record.Value = value;
    record.Valid = true;
}

// Each call shifts the stored samples, so a second call in one frame would change the smoothing.
Vector2 GameInput::FilterPad(Vector2 sample) {
    padFilter->AddSample(sample);
    return padFilter->GetValue();
}

bool GameInput::FindWaypointPosition(Vector2 screenPosition, Vector3& point) {
    point = Vector3::zero;
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras || !cameras->ViewCamera) return false;
    const Ray ray = cameras->ViewCamera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0});
    // Main thread only; the buffer keeps the nearest hits, far more than a pointer ray meets.
    static std::array<RaycastHit, 32> hits;
    const int n = Physics::RaycastNonAlloc(ray.origin(), ray.direction(), hits, Mathf::Infinity);
    const std::span<RaycastHit> found = std::span(hits).first(static_cast<std::size_t>(n));
    // The hits are put in order along the ray first, because the loop takes the first solid one
    // and looks through the rest.
    std::sort(found.begin(), found.end(), ViewCollision::RayHitComparer());
    const CameraCollision* collision = CameraCollision::Instance();
    for (const RaycastHit& hit : found) {
        const Collider* collider = ViewCollision::HitCollider(hit);
        const ViewCollision::CollisionClass kind =
            collision ? collision->GetCollisionClass(collider) : ViewCollision::GetCollisionClass(collider, "", "");
        if (kind == ViewCollision::CollisionClass::Collision) {
            point = hit.point;
            return true;
        }
    }
    return false;
}
