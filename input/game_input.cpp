#include "input/game_input.h"

using namespace engine;

ENGINE_TYPE(GameInput, Behaviour)

void GameInput::Awake() {
    mouseFilter = std::make_unique<InputFilter>(10, 0.5f);
    padFilter = std::make_unique<InputFilter>(10, 0.6f);
    resetInputArray = true;
}

void GameInput::SetInput(InputArray& inputs, InputType type, InputValue value) {
    Input& record = inputs[static_cast<std::size_t>(type)];
    if (!record.Enabled) return;
    record.Value = value;
    record.Valid = true;
}

Vector2 GameInput::FilterPad(Vector2 sample) {
    padFilter->AddSample(sample);
    return padFilter->GetValue();
}
