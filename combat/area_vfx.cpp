/*
 * Scales a group of particle systems to one radius, held in currRadius. Start picks the initial
 * radius and collects the particle systems; each physics step then copies the sample collider's
 * radius or grows the current one, and SetAreaRadius writes the result to the transforms.
 * Activation returns to the initial radius.
 */
#include "combat/area_vfx.h"

#include "core/game_manager.h"

using namespace engine;

void AreaVFX::Start() {
    // The collider wins over both limits. Without it, StartFromMin false begins at MaxRadius,
    // which suits a negative GrowPerSecond that shrinks the area.
    defaultRadius = SampleCollider ? SampleCollider->radius() : StartFromMin ? MinRadius : MaxRadius;
    currRadius = defaultRadius;
    std::vector<ParticleSystem*> found;
    for (const Ref<GameObject>& object : GameObjects) {
        if (object) object->GetComponentsInChildren(found);
    }
    particleSystems.assign(found.begin(), found.end());
    if (DebugLog_AreaVFX && Game::Managers::GameManager::ShowDebugs) {
        Debug::Log("AreaVFX " + gameObject()->name() + " started", this);
    }
    SetAreaRadius(currRadius);
    // No stop time is set here, so the base class's timer leaves the effect running until a
    // StartEffect call sets one.
    effectIsActive = true;
}

void AreaVFX::FixedUpdate() {
    BaseFX::FixedUpdate();
    if (!effectIsActive) return;
    if (SampleCollider) {
        // The range test comes before the step, so the last step can end just past a limit. From
        // then on the radius stays put until ActivateFX resets it.
        currRadius = SampleCollider->radius();
    } else if (GrowPerSecond != 0 && MinRadius <= currRadius && currRadius <= MaxRadius) {
        currRadius += GrowPerSecond * Time::fixedDeltaTime();
    } else {
        return;
    }
    SetAreaRadius(currRadius);
}

void AreaVFX::ActivateFX() {
    currRadius = defaultRadius;
    SetAreaRadius(currRadius);
}

void AreaVFX::DeactivateFX() {
    for (const Ref<ParticleSystem>& particles : particleSystems) {
        if (particles) particles->Stop();
    }
}

void AreaVFX::SetAreaRadius(float radius) {
    // With a multiplier of (2, 0, 1) and a radius of 3 the scale is (6, 1, 3).
    auto axis = [radius](float multiplier) { return multiplier == 0 ? 1 : multiplier * radius; };
    const Vector3 scale(axis(ScaleMultiplier.x), axis(ScaleMultiplier.y), axis(ScaleMultiplier.z));
    for (const Ref<ParticleSystem>& particles : particleSystems) {
        if (particles) particles->transform()->SetLocalScale(scale);
    }
}

void AreaVFX::Describe(TypeBuilder<AreaVFX>& t) {
    t.Field("GameObjects", &AreaVFX::GameObjects);
    t.Field("ScaleMultiplier", &AreaVFX::ScaleMultiplier);
    t.Field("SampleCollider", &AreaVFX::SampleCollider);
    t.Field("MinRadius", &AreaVFX::MinRadius);
    t.Field("MaxRadius", &AreaVFX::MaxRadius);
    t.Field("GrowPerSecond", &AreaVFX::GrowPerSecond);
    t.Field("StartFromMin", &AreaVFX::StartFromMin);
}

ENGINE_TYPE(AreaVFX, BaseFX)
