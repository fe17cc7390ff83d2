// The camera action of a cutscene: the game camera switches to a copy of a camera-mode template,
// aimed at the hero, and stays pinned at a viewpoint while the action plays. Between two frames
// that both have a camera action the camera is not switched back.
#pragma once

#include "camera/camera_mode.h"
#include "quests/cutscene.h"

class CustscenCameraControl : public Cutscene {
public:
    void StartScene() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<CustscenCameraControl>& t);

    engine::Ref<::CameraMode> CameraMode;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> CameraPosition;

protected:
    void Stopped() override;

private:
    // The next frame has a camera action of its own.
    bool NextFrameHasCamera() const;

    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<::CameraMode> cameraMode;
    bool isChangeMode = false;
};
