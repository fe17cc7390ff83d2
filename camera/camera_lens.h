// What the camera code needs of the engine's camera: its object, field of view, clip planes,
// aspect and projection. The engine's camera component implements it; so can a test double.
// Frustum planes and the view-projection follow the engine's GL conventions (platform/math).
#pragma once

#include "platform/engine.h"

class CameraLens {
public:
    virtual ~CameraLens() = default;

    virtual engine::GameObject* lensObject() const = 0;
    virtual float fieldOfView() const = 0;
    virtual void SetFieldOfView(float degrees) = 0;
    virtual float nearClipPlane() const = 0;
    virtual float farClipPlane() const = 0;
    virtual float aspect() const = 0;
    virtual bool orthographic() const = 0;
    virtual void SetOrthographic(bool value) = 0;
    virtual float orthographicSize() const = 0;
    virtual void SetOrthographicSize(float value) = 0;

    engine::Matrix4x4 viewProjection() const;
    // Left, right, bottom, top, near, far; normals face into the frustum.
    void CalculateFrustumPlanes(engine::Plane planes[6]) const;

    // The first enabled lens on an active object tagged "MainCamera", or none.
    static CameraLens* main();
};
