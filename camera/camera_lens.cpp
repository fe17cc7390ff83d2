/*
 * Builds the view-projection matrix and frustum planes from whatever lens implements the
 * interface, and finds the main lens in the scene.
 */
#include "camera/camera_lens.h"

using namespace engine;

Matrix4x4 CameraLens::viewProjection() const {
    Matrix4x4 projection;
    if (orthographic()) {
        // The size is half the view's height: 5 with an aspect of 2 spans -10 to 10 across and -5
        // to 5 up.
        const float h = orthographicSize();
        const float w = h * aspect();
        projection = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane(), farClipPlane());
    } else {
        projection = Matrix4x4::Perspective(fieldOfView(), aspect(), nearClipPlane(), farClipPlane());
    }
    const Transform* t = lensObject()->transform();
    // Objects face along positive z but GL view space looks down negative z, hence the flip after
    // the inverse. The unit scale keeps the object's own scale out of the view.
    const Matrix4x4 flipZ = Matrix4x4::TRS(Vector3::zero, Quaternion::identity, {1.0f, 1.0f, -1.0f});
    const Matrix4x4 view = flipZ * Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
    return projection * view;
}

void CameraLens::CalculateFrustumPlanes(Plane planes[6]) const {
    engine::CalculateFrustumPlanes(viewProjection(), planes);
}

CameraLens* CameraLens::main() {
    for (CameraLens* lens : FindObjectsOfType<CameraLens>()) {
        GameObject* object = lens->lensObject();
        const auto* behaviour = dynamic_cast<const Behaviour*>(lens);
        // A lens that is not a Behaviour has no enabled flag and counts as enabled.
        if (behaviour && !behaviour->enabled()) continue;
        if (object->CompareTag("MainCamera")) return lens;
    }
    return nullptr;
}
