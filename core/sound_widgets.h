// What the sound settings controls need of the toggle or slider beside them: set an on/off
// state, read and set a 0..1 value. A widget component that implements one of these is found
// beside the control with GetComponent.
#pragma once

class ISoundToggleWidget {
public:
    virtual ~ISoundToggleWidget() = default;
    virtual void SetIsOn(bool value) = 0;
};

class ISoundSliderWidget {
public:
    virtual ~ISoundSliderWidget() = default;
    virtual float value() const = 0;
    virtual void SetValue(float value) = 0;
};
