// A humanoid that turns into a car and back: the hero of that kind or a robot of the traffic.
#pragma once

#include "platform/engine.h"

#include <cstdint>

enum class TransformerForm : std::int32_t { Robot = 0, Car = 1 };

class Transformer : public engine::Behaviour {
public:
    // Asks for the other form; refused during a change and within a second of the last request.
    void Transform();
    // Back to the robot at once, without the animation.
    void ResetToRobotForm();

    static void Describe(engine::TypeBuilder<Transformer>& t);

    TransformerForm currentForm = TransformerForm::Robot;
    bool transformating = false;
};
