#include "input/desktop_controls.h"

using namespace engine;

ENGINE_TYPE(DesktopControls, Behaviour)

void DesktopControls::Describe(TypeBuilder<DesktopControls>& t) {
    t.Field("MouseLookScale", &DesktopControls::MouseLookScale);
    t.Field("KeyLookRate", &DesktopControls::KeyLookRate);
}

namespace {

const char* AxisName(std::size_t i) {
    return i < DesktopControls::MoveAxes.size() ? DesktopControls::MoveAxes[i]
                                                : DesktopControls::MouseAxes[i - DesktopControls::MoveAxes.size()];
}

}  // namespace

void DesktopControls::OnEnable() {
    for (std::size_t i = 0; i < kAxes; ++i) {
        ownAxes[i] = !VirtualInput::AxisExists(AxisName(i)) && VirtualInput::RegisterAxis(AxisName(i));
        axes[i] = VirtualInput::FindAxis(AxisName(i));
        lastAxes[i] = 0;
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        ownButtons[i] = !VirtualInput::ButtonExists(Buttons[i]) && VirtualInput::RegisterButton(Buttons[i]);
    }
    lastButtons.reset();
}

void DesktopControls::OnDisable() {
    for (std::size_t i = 0; i < kAxes; ++i) {
        if (ownAxes[i]) VirtualInput::UnregisterAxis(AxisName(i));
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        if (ownButtons[i]) {
            VirtualInput::UnregisterButton(Buttons[i]);
        } else if (lastButtons[i]) {
            VirtualInput::ReleaseButton(Buttons[i]);
        }
    }
    ownAxes.reset();
    ownButtons.reset();
}

void DesktopControls::Update() {
    const float keyTurn = KeyLookRate * Time::deltaTime();
    for (std::size_t i = 0; i < MoveAxes.size(); ++i) {
        // The right-hand pair turns the camera: a held key turns it at a steady rate.
        const float scale = i < 2 ? 1.0f : keyTurn;
        Publish(i, Input::GetAxis(MoveAxes[i]) * scale);
    }
    for (std::size_t i = 0; i < MouseAxes.size(); ++i) {
        Publish(MoveAxes.size() + i, Input::GetAxis(MouseAxes[i]) * MouseLookScale);
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        const bool held = Input::GetButton(Buttons[i]);
        if (held == lastButtons[i]) continue;
        if (held) {
            VirtualInput::PressButton(Buttons[i]);
        } else {
            VirtualInput::ReleaseButton(Buttons[i]);
        }
        lastButtons[i] = held;
    }
}

void DesktopControls::Publish(std::size_t axis, float value) {
    if (value == lastAxes[axis]) return;
    axes[axis].Set(value);
    lastAxes[axis] = value;
}
