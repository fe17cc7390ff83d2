// The dialog panel: plays one dialog at a time, typing each line one character per rendered
// frame while the game stands still; a dialog asked for while another plays waits in a queue
// (once per name). A tap finishes the line, or moves on; after the last line the game goes on
// at the time scale it had before the dialog.
#pragma once

#include "core/scene_singleton.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "quests/dialog.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class MenuPanelManager;

namespace Game::DialogSystem {

class DialogManager : public engine::Behaviour {
public:
    // Throws "DialogController is not initialized" without one.
    static DialogManager& Instance();
    static DialogManager* TryInstance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // A dialog as JSON text; a text that is not a dialog is logged and plays nothing.
    void StartDialog(std::string_view jsonFileText);
    // Plays it now, queues it, or drops it when one of that name is on screen or queued. A
    // dialog without lines is skipped.
    void StartDialog(Dialog dialog);
    void StartDialog(int dialogIndexInList);
    // The panel's button: finishes the line on screen, or goes on.
    void Continue();
    // Closes the dialog on screen and starts the next queued one.
    void ExitFromDialog();

    // Authoring: adds `ExportedDialog` to `Dialogs` unless one of its name is there.
    void ExportDialog();
    // Authoring: drops the dialogs marked for saving from `Dialogs`.
    void SaveCheckedDialogsAsJson();

    bool IsPlaying() const { return currentDialog != nullptr; }
    // The dialog on screen and the queued ones, in order.
    const std::deque<Dialog>& Stash() const { return dialogsStash; }
    int LineIndex() const { return indexLeprica; }
    bool ReplicaFinished() const { return replicaFinished; }

    static void Describe(engine::TypeBuilder<DialogManager>& t);

    std::vector<Dialog> Dialogs;
    engine::Ref<engine::Text> DialogText;
    engine::Ref<engine::Text> ActorText;
    engine::Ref<engine::Animator> DialogPanel;
    engine::Ref<MenuPanelManager> MenuManager;
    std::string ExportedDialog;

private:
    void BeginTyping();
    engine::Routine TypeDialog();

    static inline SceneSingleton<DialogManager> instance{"DialogController", SingletonWins::Last};

    // Front: the dialog on screen; a deque keeps it in place while others queue behind it.
    std::deque<Dialog> dialogsStash;
    const Dialog* currentDialog = nullptr;
    int indexLeprica = 0;
    bool finishTyping = false;
    bool nextLeprica = false;
    bool replicaFinished = false;
    engine::Ref<engine::Animator> panelBeforeDialog;
    float timeScaleBeforeDialog = 1;
    engine::Coroutine typing;
};

}  // namespace Game::DialogSystem
