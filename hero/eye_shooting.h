// The hero's eye beam: while its button is held and the stamina lasts, each frame the hero turns
// to the camera's heading and burns whatever the camera ray through the crosshair meets first,
// the beam drawn from the eyes to that point with the scene's shared beam pieces.
//
// Damage and stamina are spent per frame, as tuned for the 60 frames per second the game keeps.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace Game::Character::CharacterController {
class HitEntity;
class Player;
}  // namespace Game::Character::CharacterController

class EyeShooting : public engine::Behaviour {
public:
    int dmgLaser = 0;
    float staminaPerFire = 0;
    engine::Ref<engine::Transform> camTrasform;
    float lerpsmooth = 0;
    float targetRotate = 0;
    engine::Ref<engine::Transform> laserTransform;
    engine::Ref<engine::GameObject> beamStart;
    engine::Ref<engine::GameObject> beamEnd;
    engine::Ref<engine::GameObject> beam;
    engine::Ref<engine::LineRenderer> line;
    float beamEndOffset = 1;
    float textureScrollSpeed = 8;
    float textureLengthScale = 3;
    float range = 0;
    engine::Ref<engine::RectTransform> crosshairRec;
    engine::Ref<engine::Camera> camMain;
    engine::Ref<Game::Character::CharacterController::HitEntity> owner;
    engine::Ref<Game::Character::CharacterController::Player> player;
    bool isPressing = false;
    bool isStart = false;

    void Start() override;
    void Update() override;
    // A hero leaving play (death, a switch) takes its beam down with it.
    void OnDisable() override { EndFireLaser(); }

    // Only a hero that is in play starts firing.
    void StartFireLaser();
    void EndFireLaser();

    static void Describe(engine::TypeBuilder<EyeShooting>& t);

private:
    void Fire();
    void Draw(engine::Vector3 from, engine::Vector3 to);
    void ShowBeam(bool show);
    engine::Vector2 CrosshairPoint() const;

    // The beam line's own material, whose texture scrolls.
    engine::Ref<engine::Material> lineMaterial;
};
