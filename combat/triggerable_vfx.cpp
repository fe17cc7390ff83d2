/*
 * Plays or stops a whole list of particle systems at once and stops them at both ends of the
 * object's life, leaving it to derived classes to decide which events call StartVFX and StopVFX in
 * between.
 */
#include "combat/triggerable_vfx.h"

#include "core/game_manager.h"

using namespace engine;

void TriggerableVFX::Start() {
    StopVFX();
}

void TriggerableVFX::OnDestroy() {
    StopVFX();
}

void TriggerableVFX::StartVFX() {
    DebugLine("StartVFX");
    for (const Ref<ParticleSystem>& particles : ParticleSystems) {
        if (particles) particles->Play();
    }
}

void TriggerableVFX::StopVFX() {
    DebugLine("StopVFX");
    for (const Ref<ParticleSystem>& particles : ParticleSystems) {
        if (particles) particles->Stop();
    }
}

void TriggerableVFX::DebugLine(const char* what) const {
    // Both this object's flag and the game-wide one must be on.
    if (ShowDebug && Game::Managers::GameManager::ShowDebugs) Debug::Log(name() + " " + what, this);
}

void TriggerableVFX::Describe(TypeBuilder<TriggerableVFX>& t) {
    t.Field("ShowDebug", &TriggerableVFX::ShowDebug);
    t.Field("ParticleSystems", &TriggerableVFX::ParticleSystems);
}

ENGINE_TYPE(TriggerableVFX, engine::Behaviour)
