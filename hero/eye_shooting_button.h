// The eye beam's on-screen button: held, the current hero's eye beam fires. It finds the beam on
// its first press, and again once that hero has left play (a switch destroys or hides it).
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class EyeShooting;

class EyeShootingButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<EyeShooting> controller;

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    // A button hidden while held hears no release.
    void OnDisable() override;

    void OnEyeShootingStart();
    void OnEyeShootingEnd();

    static void Describe(engine::TypeBuilder<EyeShootingButton>& t);

private:
    bool held = false;
};
