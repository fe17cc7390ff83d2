// The on-screen controls are for a device. On a desktop the keyboard and mouse stand in: the
// controls stay in place, so their panels still switch and their names stay registered, but
// they are neither drawn nor touched, and the mouse is left to the camera and the other widgets.
#pragma once

#include "platform/engine.h"

class DeviceOnlyControls : public engine::Behaviour {
public:
    void Awake() override;
};
