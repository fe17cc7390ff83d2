// A short, timed disturbance laid on the camera after the camera mode has placed it. Each kind
// is a component on the camera rig; the effect manager advances the playing ones once per frame.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

namespace Game::Character::CameraEffects {

class CameraEffect : public engine::Behaviour {
public:
    enum class FadeState { FadeIn = 0, Full = 1, FadeOut = 2 };

    // An effect placed in the scene joins the manager on its own.
    void Start() override;

    // Stops the effect and takes the game camera.
    virtual void Init();
    virtual void OnPlay() {}
    virtual void OnStop() {}
    virtual void OnUpdate() {}

    // From the start; the fades are clamped to the length.
    void Play();
    void Stop();
    // Leaves the manager's list.
    void Delete();
    // One frame of the effect's clock, then its update.
    void PostUpdate();

    bool Playing() const { return playing; }

    static void Describe(engine::TypeBuilder<CameraEffect>& t);

    bool Loop = false;
    float Length = 1.0f;
    float FadeIn = 0.5f;
    float FadeOut = 0.5f;
    float timeout = 0.0f;
    float timeoutNormalized = 0.0f;
    float fadeInNormalized = 0.0f;
    float fadeOutNormalized = 0.0f;
    FadeState fadeState = FadeState::FadeIn;
    engine::Ref<engine::Camera> viewCamera;

protected:
    // value rising from 0 while fading in, held, then falling to 0 while fading out.
    float Faded(float value) const;
    // The game camera's transform; null once the camera is gone.
    engine::Transform* cameraTransform() const;

private:
    bool playing = false;
    bool initialised = false;
};

}  // namespace Game::Character::CameraEffects
