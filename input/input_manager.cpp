/*
 * Owns the logical input records and lets one preset at a time fill them. Awake sets up the
 * records, collects the preset components on its object and selects the kind named by the
 * InputPreset field. GameUpdate then clears old values if the current preset wants that, follows a
 * change of the field, and has the preset write. Readers depend on this order, since a record left
 * unwritten after the clearing falls back to the caller's default.
 */
#include "input/input_manager.h"

#include "input/camera_instance.h"
#include "input/input_wrapper.h"

using namespace engine;

ENGINE_TYPE(InputManager, Behaviour)

void InputManager::Describe(TypeBuilder<InputManager>& t) {
    t.Field("FilterInput", &InputManager::FilterInput);
    t.Field("InputPreset", &InputManager::InputPreset);
    t.Field("MobileInput", &InputManager::MobileInput);
}

InputManager* InputManager::Instance() {
    return instance.GetOr([] { return CameraInstance::CreateInstance<InputManager>("CameraInput"); });
}

void InputManager::Awake() {
    instance.Register(this);
    for (int i = 0; i < kInputCount; ++i) {
        inputs[static_cast<std::size_t>(i)] = Input{false, static_cast<InputType>(i), {}, false};
    }
    // The list must be filled before SetInputPreset, which searches it.
    GameInputs.clear();
    for (GameInput* preset : gameObject()->GetComponents<GameInput>()) GameInputs.emplace_back(preset);
    SetInputPreset(InputPreset);
    EnableInputGroup(InputGroup::All, true);
}

void InputManager::SetInputPreset(::InputPreset preset) {
    for (const Ref<GameInput>& candidate : GameInputs) {
        if (candidate && candidate->PresetType() == preset) {
            currInput = candidate;
            // The field follows the choice, or GameUpdate would see a difference and switch back.
            InputPreset = preset;
            return;
        }
    }
}

void InputManager::GameUpdate() {
    InputWrapper::Mobile = MobileInput;
    GameInput* current = currInput.Get();
    if (!current) {
        // A manager made on demand carries no preset; the scene must give it one.
        if (!reportedNoPreset) {
            engine::Debug::LogError("InputManager: no input preset of kind " + std::to_string(static_cast<int>(InputPreset)) +
                                    "; the logical inputs stay empty", this);
            reportedNoPreset = true;
        }
        return;
    }
    // The outgoing preset decides about clearing. When the field changes from Custom to another
    // kind, posted values survive into that frame and are cleared in the next one.
    if (current->ResetInputArray()) ResetInputArray();
    if (current->PresetType() != InputPreset) {
        SetInputPreset(InputPreset);
        current = currInput.Get();
    }
    current->UpdateInput(inputs);
}

void InputManager::EnableInputGroup(InputGroup group, bool status) {
    int first = 0;
    // An empty range by default, so a group value outside the switch changes no record.
    int last = -1;
    switch (group) {
        case InputGroup::CameraMove: first = 0, last = static_cast<int>(InputType::Aim); break;
        case InputGroup::Character: first = static_cast<int>(InputType::Fire), last = static_cast<int>(InputType::ChooseWeapon); break;
        case InputGroup::All: first = 0, last = kInputCount - 1; break;
        case InputGroup::None: return;
    }
    for (int i = first; i <= last; ++i) inputs[static_cast<std::size_t>(i)].Enabled = status;
}

void InputManager::ResetInputArray() {
    // The values themselves stay; the typed read checks Valid before it looks at them.
    for (Input& record : inputs) record.Valid = false;
}
