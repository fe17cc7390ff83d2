// The dialog panel: plays one dialog at a time, typing each line, with the game stopped; a dialog
// asked for while another plays waits in a queue (once per name).
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <string_view>

namespace Game::DialogSystem {

class DialogManager : public engine::Behaviour {
public:
    // Throws "DialogController is not initialized" without one.
    static DialogManager& Instance();
    static DialogManager* TryInstance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // A dialog as JSON text.
    void StartDialog(std::string_view jsonFileText);

    static void Describe(engine::TypeBuilder<DialogManager>& t);

private:
    static inline SceneSingleton<DialogManager> instance{"DialogController"};
};

}  // namespace Game::DialogSystem
