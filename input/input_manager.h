// The logical input records and the preset that refills them. The camera manager calls
// GameUpdate once per frame, before the camera mode runs; consumers read the records for the
// rest of the frame and in the following physics steps.
#pragma once

#include "core/scene_singleton.h"
#include "input/game_input.h"
#include "input/input_types.h"
#include "platform/engine.h"

#include <stdexcept>
#include <string>
#include <vector>

class InputManager : public engine::Behaviour {
public:
    static constexpr float DoubleClickTimeout = 0.25f;

    // The registered manager; else one made on "CameraInput" under the camera root (no preset).
    static InputManager* Instance();

    void Awake() override;
    void GameUpdate();

    // The first preset component of that kind becomes current; none of that kind changes nothing.
    void SetInputPreset(::InputPreset preset);
    GameInput* GetInputPresetCurrent() const { return currInput.Get(); }
    InputArray& GetInputArray() { return inputs; }
    Input& GetInput(InputType type) { return inputs[static_cast<std::size_t>(type)]; }

    // The value when the record is valid, else the default.
    template <class T>
    T GetInput(InputType type, T defaultValue) const {
        const Input& record = inputs[static_cast<std::size_t>(type)];
        if (!record.Valid) return defaultValue;
        const T* value = std::get_if<T>(&record.Value);
        if (!value) throw std::logic_error("input record " + std::to_string(static_cast<int>(type)) + " read as another kind");
        return *value;
    }

    void EnableInputGroup(InputGroup group, bool status);
    void ResetInputArray();

    static void Describe(engine::TypeBuilder<InputManager>& t);

    bool FilterInput = true;
    ::InputPreset InputPreset = ::InputPreset::ThirdPerson;
    bool MobileInput = false;
    std::vector<engine::Ref<GameInput>> GameInputs;

private:
    static inline SceneSingleton<InputManager> instance{"InputManager", SingletonWins::Last};
    InputArray inputs;
    engine::Ref<GameInput> currInput;
    bool reportedNoPreset = false;
};
