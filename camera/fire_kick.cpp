#include "camera/fire_kick.h"

#include "camera/interpolation.h"

using namespace engine;

ENGINE_TYPE(Game::Character::CameraEffects::FireKick, Game::Character::CameraEffects::CameraEffect)

namespace Game::Character::CameraEffects {

void FireKick::Describe(TypeBuilder<FireKick>& t) {
    t.Field("KickTime", &FireKick::KickTime);
    t.Field("KickAngle", &FireKick::KickAngle);
}

void FireKick::OnPlay() {
    diff.Clear();
    KickTime = Mathf::Clamp(KickTime, 0.0f, Length);
}

void FireKick::OnUpdate() {
    Transform* camera = cameraTransform();
    if (!camera) return;
    float k = 0.0f;
    if (timeout < KickTime) {
        k = Interpolation::LerpS2(0.0f, KickAngle, timeout / KickTime);
    } else if (Length > KickTime) {
        // A kick as long as the effect has no way back: it ends at rest instead of dividing by 0.
        k = Interpolation::LerpS(KickAngle, 0.0f, (timeout - KickTime) / (Length - KickTime));
    }
    // Negative x pitches the camera up.
    diff.Turn(*camera, {-k, 0.0f, 0.0f});
}

}  // namespace Game::Character::CameraEffects
