// The recoil of a shot: the camera pitches up by KickAngle degrees within KickTime and eases
// back down over the rest of the length.
#pragma once

#include "camera/camera_effect.h"
#include "camera/pose_offset.h"

namespace Game::Character::CameraEffects {

class FireKick final : public CameraEffect {
public:
    void OnPlay() override;
    void OnUpdate() override;

    static void Describe(engine::TypeBuilder<FireKick>& t);

    float KickTime = 0.0f;
    float KickAngle = 0.0f;
    PoseOffset diff;
};

}  // namespace Game::Character::CameraEffects
