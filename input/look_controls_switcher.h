// The aim-and-fire button laid over the look pad: while a finger holds it the look pad gives
// way to the aim pad, which comes up under the finger, and "Aim" and "Fire" (`InputButtons`) are
// held. The Space key presses the button `namessl`.
#pragma once

#include "input/button_handler.h"
#include "input/joy_pad.h"
#include "input/touch_pad.h"
#include "platform/engine.h"
#include "platform/ui.h"

#include <string>
#include <vector>

class LookControlsSwitcher : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { Release(); }
    void OnApplicationFocus(bool focused) override { Release(); }
    void Update() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override { Release(); }
    // Presses the button `namessl`.
    void TestFire();

    static void Describe(engine::TypeBuilder<LookControlsSwitcher>& t);

    std::string namessl;
    engine::Ref<::TouchPad> TouchPad;
    engine::Ref<::JoyPad> JoyPad;
    engine::Ref<::ButtonHandler> ButtonHandler;
    std::vector<std::string> InputButtons{"Aim", "Fire"};

private:
    // The aim pad away, the look pad back, the buttons up.
    void Release();
};
