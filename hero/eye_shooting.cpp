/*
 * Fires, draws and hides the hero's eye beam. StartFireLaser and EndFireLaser only set the pressed
 * state and the beam's visibility; Update then decides each frame whether the stamina allows a
 * shot, and hides the beam if not. A shot turns the body, casts the ray, hits what it meets and
 * places the beam pieces found in Start. Missing pieces are skipped, so a hit counts even when
 * nothing can be drawn.
 */
#include "hero/eye_shooting.h"

#include "hero/effect_helper.h"
#include "hero/hit_entity.h"
#include "hero/player.h"
#include "hero/target_manager.h"
#include "platform/physics.h"

using namespace engine;
using Game::Character::CharacterController::DamageType;
using Game::Character::CharacterController::HitEntity;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::TargetManager;

void EyeShooting::Start() {
    owner = GetComponent<HitEntity>();
    player = GetComponent<Player>();
    camMain = Camera::main();
    camTrasform = camMain ? camMain->transform() : nullptr;
    if (EffectHelper* helper = FindObjectOfType<EffectHelper>()) {
        beamStart = helper->fireBeamStart;
        beamEnd = helper->fireBeamImpact;
        beam = helper->fireBeam;
        crosshairRec = helper->crosshairRec;
    } else {
        Debug::LogWarning(name() + ": no EffectHelper in the scene; the eye beam burns undrawn", this);
    }
    line = beam ? beam->GetComponent<LineRenderer>() : nullptr;
    // Made now, so that no firing frame allocates.
    if (line) {
        line->SetPositionCount(2);
        lineMaterial = line->material();
    }
}

// isPressing set on an inactive hero would outlast the OnDisable that clears it, and the beam
// could burn as soon as the hero came back.
void EyeShooting::StartFireLaser() {
    if (!gameObject()->activeInHierarchy()) return;
    isPressing = true;
    isStart = true;
    ShowBeam(true);
}

void EyeShooting::EndFireLaser() {
    isPressing = false;
    isStart = false;
    ShowBeam(false);
}

void EyeShooting::Update() {
    if (isPressing && player && player->stats.stamina.Current >= staminaPerFire) {
        player->stats.stamina.SetAmount(-staminaPerFire);
        Fire();
        return;
    }
    // Released, or held without the stamina: hidden; a held beam fires again once the stamina allows.
    isStart = false;
    ShowBeam(false);
}

// Without a crosshair the middle of the screen is used, which reads camMain, so Fire makes sure of
// the camera first.
Vector2 EyeShooting::CrosshairPoint() const {
    if (crosshairRec) return crosshairRec->position();
    return {camMain->pixelWidth() * 0.5f, camMain->pixelHeight() * 0.5f};
}

void EyeShooting::Fire() {
    // A camera made after the hero started is taken when it first fires.
    if (!camMain) {
        camMain = Camera::main();
        if (!camMain) return;
        camTrasform = camMain->transform();
    }
    Transform* body = transform();
    const Vector3 own = body->eulerAngles();
    // Only the heading comes from the camera; the body keeps its own pitch and roll.
    body->SetRotation(Quaternion::Euler(own.x, camTrasform->eulerAngles().y, own.z));

    const Vector2 aim = CrosshairPoint();
    const Ray ray = camMain->ScreenPointToRay({aim.x, aim.y, 0});
    const float farClip = camMain->farClipPlane;
    // Without a hit, or without a TargetManager to cast the ray, the beam is drawn out to the far
    // clip distance.
    Vector3 end = ray.GetPoint(farClip);
    RaycastHit hit;
    TargetManager* aiming = TargetManager::Instance();
    // The ray starts behind the hero: its own colliders are looked through.
    if (aiming && aiming->CastPastOwner(owner.Get(), ray.origin(), ray.direction(), farClip, aiming->ShootingLayerMask, hit)) {
        // Only the collider's own object is asked for a HitEntity. A wall without one takes no
        // damage but still ends the beam at the hit point.
        if (HitEntity* burnt = hit.collider->GetComponent<HitEntity>()) {
            burnt->OnHit(DamageType::Energy, owner.Get(), static_cast<float>(dmgLaser), hit.point, ray.direction(), 0);
        }
        end = hit.point;
    }
    Draw(laserTransform ? laserTransform->position() : body->position(), end);
    isStart = true;
    ShowBeam(true);
}

void EyeShooting::Draw(Vector3 from, Vector3 to) {
    if (line) {
        line->SetPosition(0, from);
        line->SetPosition(1, to);
    }
    if (lineMaterial) {
        // Tiles the texture by length, so it does not stretch: with textureLengthScale 3 a beam 12
        // units long repeats it 4 times. The scale must not be 0. At speed 8 a frame of 1/60 s
        // shifts the offset by about 0.13.
        lineMaterial->SetMainTextureScale({Vector3::Distance(from, to) / textureLengthScale, 1});
        lineMaterial->SetMainTextureOffset(lineMaterial->mainTextureOffset() - Vector2{Time::deltaTime() * textureScrollSpeed, 0});
    }
    if (beamStart) {
        beamStart->transform()->SetPosition(from);
        beamStart->transform()->LookAt(to);
    }
    if (beamEnd) {
        beamEnd->transform()->SetPosition(to);
        beamEnd->transform()->LookAt(from);
    }
}

// Update comes here each frame, so a piece is switched only when its state differs from the one
// wanted.
void EyeShooting::ShowBeam(bool show) {
    for (GameObject* piece : {beamStart.Get(), beamEnd.Get(), beam.Get()}) {
        if (piece && piece->activeSelf() != show) piece->SetActive(show);
    }
}

void EyeShooting::Describe(TypeBuilder<EyeShooting>& t) {
    t.Field("dmgLaser", &EyeShooting::dmgLaser);
    t.Field("staminaPerFire", &EyeShooting::staminaPerFire);
    t.Field("camTrasform", &EyeShooting::camTrasform);
    t.Field("lerpsmooth", &EyeShooting::lerpsmooth);
    t.Field("targetRotate", &EyeShooting::targetRotate);
    t.Field("laserTransform", &EyeShooting::laserTransform);
    t.Field("beamStart", &EyeShooting::beamStart);
    t.Field("beamEnd", &EyeShooting::beamEnd);
    t.Field("beam", &EyeShooting::beam);
    t.Field("line", &EyeShooting::line);
    t.Field("beamEndOffset", &EyeShooting::beamEndOffset);
    t.Field("textureScrollSpeed", &EyeShooting::textureScrollSpeed);
    t.Field("textureLengthScale", &EyeShooting::textureLengthScale);
    t.Field("range", &EyeShooting::range);
    t.Field("crosshairRec", &EyeShooting::crosshairRec);
    t.Field("camMain", &EyeShooting::camMain);
    t.Field("owner", &EyeShooting::owner);
    t.Field("player", &EyeShooting::player);
    t.Field("isPressing", &EyeShooting::isPressing);
    t.Field("isStart", &EyeShooting::isStart);
}

ENGINE_TYPE(EyeShooting, Behaviour)
