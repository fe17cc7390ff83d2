// The eye beam's on-screen button: held, the current hero's eye beam fires. It finds the beam on
// its first press, and again once that hero has left play (a switch destroys or hides it).
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class EyeShooting;

class EyeShootingButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<EyeShooting> controller;

    void OnPointerDown(engine::PointerEventData&) override { OnEyeShootingStart(); }
    void OnPointerUp(engine::PointerEventData&) override { OnEyeShootingEnd(); }
    // A button hidden while held hears no release.
    void OnDisable() override { OnEyeShootingEnd(); }

    void OnEyeShootingStart();
    void OnEyeShootingEnd();

    static void Describe(engine::TypeBuilder<EyeShootingButton>& t);
};
