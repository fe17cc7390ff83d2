// The ears of the world, on the camera; the first enabled listener is the one heard.
#pragma once

#include "platform/engine/component.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The master volume, 0..1.
    static float volume();
    static void SetVolume(float value);
    // Pauses every source; their positions hold until unpaused.
    static bool pause();
    static void SetPause(bool value);
};

}  // namespace engine
