// The panels of the vehicles the hero drives. Each shows its get-out button only once the
// get-in animation is over; closing the panel hides the button and drops the pending showing,
// so a quick exit and re-entry never shows the button during the next get-in.
#pragma once

#include "core/scene_singleton.h"
#include "input/control_panel.h"
#include "platform/ui.h"

#include <vector>

// The car: its sticks and pads, found below the panel when it opens (hidden ones too).
class CarControlPanel : public ControlPanel {
public:
    void OnOpen() override { EnableSticks(true); }
    void OnClose() override { EnableSticks(false); }

private:
    void EnableSticks(bool on);
};

// The delayed get-out button shared by the vehicle panels.
class GetOutButtonPanel : public ControlPanel {
public:
    // Shows the get-out button; called by name after the get-in animation's length.
    void DefferedGetOutButtonActivate();

    static void Describe(engine::TypeBuilder<GetOutButtonPanel>& t);

    engine::Ref<engine::GameObject> GetOutButton;

protected:
    void ShowGetOutButtonAfter(float seconds);
    void HideGetOutButton();
};

// Bicycle and motorcycle: the sticks and the pedal axis.
class BikeControlPanel : public GetOutButtonPanel {
public:
    void OnOpen() override;
    void OnClose() override;

    static void Describe(engine::TypeBuilder<BikeControlPanel>& t);

    std::vector<engine::Ref<engine::Behaviour>> Joysticks;
    engine::Ref<engine::Behaviour> ButtonManager;
    float GetInAnimationLength = 0.0f;
};

// Opens and closes as the bike panel and holds the gun's reload indicator.
class TankControlPanel : public BikeControlPanel {
public:
    // The last tank panel that woke, or none.
    static TankControlPanel* Instance() { return instance.Get(); }
    void Awake() override { instance.Register(this); }

    static void Describe(engine::TypeBuilder<TankControlPanel>& t);

    engine::Ref<engine::Image> ReloadIndicator;

private:
    static inline SceneSingleton<TankControlPanel> instance{"TankControlPanel", SingletonWins::Last};
};

class MechControlPanel : public GetOutButtonPanel {
public:
    // The last mech panel that woke; throws "MechControlPanel is not initialized" when none has.
    static MechControlPanel* Instance();
    void Awake() override { instance.Register(this); }
    void OnOpen() override;
    void OnClose() override;
    // The big-foot mech turns on the spot with these two buttons.
    void EnableToSideRotationButtons();

    static void Describe(engine::TypeBuilder<MechControlPanel>& t);

    engine::Ref<engine::Behaviour> AimJoystick;
    engine::Ref<engine::Behaviour> RotatePad;
    engine::Ref<engine::Behaviour> MoveJoystick;
    engine::Ref<engine::Image> ReloadIndicator;
    engine::Ref<engine::GameObject> RotateRight;
    engine::Ref<engine::GameObject> RotateLeft;
    bool isBigFoot = false;
    float GetInAnimationLength = 0.0f;

private:
    static inline SceneSingleton<MechControlPanel> instance{"MechControlPanel", SingletonWins::Last};
};

class HelicopterControlPanel : public GetOutButtonPanel {
public:
    static constexpr float GetInAnimationLength = 5.0f;

    // The last helicopter panel that woke; throws "HelicopterControlPanel is not initialized" when none has.
    static HelicopterControlPanel* Instance();
    void Awake() override { instance.Register(this); }
    void OnOpen() override;
    void OnClose() override;

    static void Describe(engine::TypeBuilder<HelicopterControlPanel>& t);

    engine::Ref<engine::Behaviour> AimJoystick;
    engine::Ref<engine::Behaviour> RotatePad;
    engine::Ref<engine::Behaviour> MoveJoystick;
    engine::Ref<engine::Image> ReloadIndicator;

private:
    static inline SceneSingleton<HelicopterControlPanel> instance{"HelicopterControlPanel", SingletonWins::Last};
};
