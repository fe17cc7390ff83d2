// Waits, then loads "Menu": `timeLoad` seconds on the first run (which stores "first_time"),
// 4 seconds on every later one.
#pragma once

#include "platform/engine.h"

class Splash : public engine::Behaviour {
public:
    float timeLoad = 0;

    void Start() override;

    static void Describe(engine::TypeBuilder<Splash>& t);

private:
    engine::Routine WaitAndLoad();
};
