/*
 * Jitters the object's local x and y around a saved rest position until the chosen configuration's
 * duration has passed. Shake picks the configuration and takes the first step itself, Update goes
 * on frame by frame, and End restores the rest position before calling back.
 */
#include "camera/camera_shake.h"

using namespace engine;

ENGINE_TYPE(CameraShake::ShakeConfig, void)
ENGINE_TYPE(CameraShake, Behaviour)

void CameraShake::ShakeConfig::Describe(TypeBuilder<ShakeConfig>& t) {
    t.Field("name", &ShakeConfig::name);
    t.Field("magnitude", &ShakeConfig::magnitude);
    t.Field("duration", &ShakeConfig::duration);
}

void CameraShake::Describe(TypeBuilder<CameraShake>& t) { t.Field("shakeConfigs", &CameraShake::shakeConfigs); }

void CameraShake::Awake() { place.Register(this); }

void CameraShake::OnDestroy() { place.Clear(this); }

void CameraShake::Start() { m_Transform = transform(); }

void CameraShake::Shake(std::string_view shakeName, std::function<void()> actionDone) {
    if (!m_Transform) m_Transform = transform();
    if (running) {
        // The running shake is over: its owner gets its callback now, not never.
        if (std::function<void()> earlier = std::exchange(doneShake, nullptr)) earlier();
    } else {
        // Saved only when idle: during a shake the object is already displaced, and that offset
        // would become its resting place.
        rest = m_Transform->localPosition();
    }
    doneShake = std::move(actionDone);
    magnitude = 0;
    duration = 0;
    for (const ShakeConfig& config : shakeConfigs) {
        if (config.name != shakeName) continue;
        magnitude = config.magnitude;
        duration = config.duration;
        break;
    }
    running = true;
    elapsed = 0;
    Step();
}

void CameraShake::Update() {
    if (running) Step();
}

// A shake cut by a switched-off rig still ends: the rig rests, the owner is called.
void CameraShake::OnDisable() {
    if (running) End();
}

void CameraShake::Step() {
    // With a duration of 0.1 and frames of 0.04, steps at 0, 0.04 and 0.08 displace the object and
    // the one at 0.12 ends the shake.
    if (elapsed >= duration) {
        End();
        return;
    }
    m_Transform->SetLocalPosition(rest + Vector3(Random::Range(-magnitude, magnitude), Random::Range(-magnitude, magnitude), 0));
    elapsed += Time::deltaTime();
}

void CameraShake::End() {
    // Cleared before the callback runs, so a shake started from it counts as new and saves the
    // restored position.
    running = false;
    m_Transform->SetLocalPosition(rest);
    if (std::function<void()> done = std::exchange(doneShake, nullptr)) done();
}
