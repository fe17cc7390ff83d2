// The hero's proximity trigger: passers-by it reaches greet the hero, and the vehicles inside it
// are reported to the interactions manager: as candidates for the get-in button, or, while the
// hero walks to a car, as obstacles its path leads around.
//
// Subway entrances are reported from it once the subway exists.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

class CharacterSensor : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    static void Describe(engine::TypeBuilder<CharacterSensor>&) {}
};
