/*
 * Keeps enabled cameras listed in the runtime's RenderSystem and converts points between world
 * space, viewport space (0..1 across the camera's rect) and screen pixels. Screen conversions pass
 * through the viewport form, with pixelRect supplying the scale from the current Screen size. The
 * way into the viewport uses the view and projection matrices, while the way back is worked out
 * directly from the field of view or orthographic size. A change to one direction therefore has to
 * be matched in the other, or picking rays drift away from what is drawn.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

RenderSystem& Store() { return Runtime::Current().System<RenderSystem>(); }

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
}
ENGINE_TYPE(Camera, Behaviour)

void Camera::OnEnable() { Store().Add(*this); }
void Camera::OnDisable() { Store().Remove(*this); }

Camera* Camera::main() {
    // FindSystem may give null, which here means there is no camera to return.
    RenderSystem* store = Runtime::Current().FindSystem<RenderSystem>();
    if (!store) return nullptr;
    // In enabling order, not depth order: the first one tagged wins.
    for (Camera* c : store->enabledCameras()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* store = Runtime::Current().FindSystem<RenderSystem>();
    return store ? store->cameras() : std::vector<Camera*>{};
}

// rect holds fractions of the screen: {0.5, 0, 0.5, 1} on 1280 x 720 gives {640, 0, 640, 720}.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// The pose uses unit scale, so scaling the object does not stretch the view. The Z flip puts
// points in front of the camera at negative z, which is why WorldToViewportPoint returns -eye.z.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Matrix4x4 pose = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
    return Matrix4x4::TRS(Vector3::zero, Quaternion::identity, {1, 1, -1}) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!orthographic) return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
    // orthographicSize is half the visible height; the half width follows from the aspect.
    const float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
    const Vector3 eye = worldToCameraMatrix().MultiplyPoint3x4(worldPoint);
    const Vector4 clip = projectionMatrix() * Vector4(eye.x, eye.y, eye.z, 1);
    // Dividing by a negative w mirrors a point behind the camera through the centre.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -eye.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const { return ViewportToScreenPoint(WorldToViewportPoint(worldPoint)); }

// Undoes WorldToViewportPoint, with v.z as the distance along the view axis. At a 60 degree field
// of view and depth 10 the half height is 10 * tan(30°), about 5.77, so v.y = 1 lands that far
// above the centre.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    const float halfHeight = orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 local{nx * halfHeight * aspect(), ny * halfHeight, v.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const { return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    const Vector3 from = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(from, transform()->forward());
    // The same viewport point one unit deeper gives the direction, since perspective rays fan out
    // from the camera.
    return Ray(from, ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1}) - from);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const { return ViewportPointToRay(ScreenToViewportPoint(screenPoint)); }

void Camera::CalculateFrustumPlanes(Plane planes[6]) const {
    // The engine:: prefix is needed because the member's own name hides the free function.
    engine::CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix(), planes);
}

}  // namespace engine
