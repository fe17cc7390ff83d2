// A camera lens for tests: the engine's camera with its projection state and nothing drawn.
#pragma once

#include "camera/camera_lens.h"

namespace camera_testing {

// The overrides only read and write the public fields below. Clip planes and aspect have no setter
// here, so a test assigns nearClip, farClip or aspectRatio directly. No value is checked or
// clamped on the way in.
class TestLens : public engine::Behaviour, public CameraLens {
public:
    engine::GameObject* lensObject() const override { return gameObject(); }
    float fieldOfView() const override { return fov; }
    void SetFieldOfView(float degrees) override { fov = degrees; }
    float nearClipPlane() const override { return nearClip; }
    float farClipPlane() const override { return farClip; }
    float aspect() const override { return aspectRatio; }
    bool orthographic() const override { return ortho; }
    void SetOrthographic(bool value) override { ortho = value; }
    float orthographicSize() const override { return orthoSize; }
    void SetOrthographicSize(float value) override { orthoSize = value; }

    // The fields need names of their own, because a member variable cannot share its name with a
    // getter.
    float fov = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float aspectRatio = 16.0f / 9.0f;
    bool ortho = false;
    float orthoSize = 5.0f;
};

}  // namespace camera_testing
