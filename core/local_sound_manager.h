// The settings screen's entry to the volumes, and a re-broadcast when the scene starts so that
// every listener registered while the scene woke hears the current volumes.
#pragma once

#include "platform/engine.h"

class LocalSoundManager : public engine::Behaviour {
public:
    void Start() override;
    void SetSoundVolume(float value);
    void SetMusicVolume(float value);

    static void Describe(engine::TypeBuilder<LocalSoundManager>& t);
};
