// The hero's proximity trigger: passers-by it reaches greet the hero.
//
// Nearby vehicles and subway entrances are reported from it once the vehicles and the subway exist.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

class CharacterSensor : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<CharacterSensor>&) {}
};
