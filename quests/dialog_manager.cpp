/*
 * Plays dialogs from a queue whose front is the one on screen. The StartDialog overloads all end
 * in the one taking a Dialog, which queues it and starts the typing routine only if the queue was
 * empty. TypeDialog advances frame by frame and shares three flags with Continue: replicaFinished
 * tells what a tap means, finishTyping and nextLeprica carry the tap back to the routine.
 * ExitFromDialog undoes what the routine set up, removes the front and starts the next dialog,
 * whether it is called from outside or by the routine after the last line.
 */
#include "quests/dialog_manager.h"

#include "platform/json.h"
#include "ui/menu_panel_manager.h"

#include <algorithm>

using namespace engine;

namespace Game::DialogSystem {

ENGINE_TYPE(DialogManager, Behaviour)

namespace {

// Enough of a bad text to tell which dialog it was.
constexpr std::size_t kSourceQuote = 40;

// The byte after the UTF-8 code point that starts at `at`; a stray byte counts as one.
std::size_t NextCodePoint(const std::string& text, std::size_t at) {
    // Steps at least one byte, so the typing loop moves on even over malformed text. For "é",
    // bytes C3 A9, a start at 0 gives 2: A9 & C0 is 80, a continuation byte, and is skipped.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

}  // namespace

void DialogManager::Describe(TypeBuilder<DialogManager>& t) {
    t.Field("Dialogs", &DialogManager::Dialogs);
    t.Field("DialogText", &DialogManager::DialogText);
    t.Field("ActorText", &DialogManager::ActorText);
    t.Field("DialogPanel", &DialogManager::DialogPanel);
    t.Field("MenuManager", &DialogManager::MenuManager);
    t.Field("ExportedDialog", &DialogManager::ExportedDialog);
    t.Method("Continue", &DialogManager::Continue);
    t.Method("ExitFromDialog", &DialogManager::ExitFromDialog);
}

DialogManager& DialogManager::Instance() { return instance.Required(); }
void DialogManager::Awake() { instance.Register(this); }
void DialogManager::OnDestroy() { instance.Clear(this); }

void DialogManager::StartDialog(std::string_view jsonFileText) {
    std::string source = "dialog text \"";
    source.append(jsonFileText.substr(0, kSourceQuote));
    source += jsonFileText.size() > kSourceQuote ? "...\"" : "\"";
    Dialog dialog;
    try {
        // The queue is touched only after a successful read, so a bad text leaves the dialog on
        // screen and those waiting as they were.
        dialog = ReadDialog(jsonFileText, source);
    } catch (const JsonError& error) {
        Debug::LogError(error.what(), this);
        return;
    }
    StartDialog(std::move(dialog));
}

void DialogManager::StartDialog(int dialogIndexInList) {
    if (dialogIndexInList < 0 || static_cast<std::size_t>(dialogIndexInList) >= Dialogs.size()) {
        Debug::LogError("No dialog " + std::to_string(dialogIndexInList) + " in the list.", this);
        return;
    }
    // Passes a copy, so the queued dialog does not depend on later changes to `Dialogs`.
    StartDialog(Dialogs[static_cast<std::size_t>(dialogIndexInList)]);
}

void DialogManager::StartDialog(Dialog dialog) {
    // Nothing to type: the panel would open on a line that is not there.
    if (dialog.Replics.empty()) {
        Debug::LogWarning("Dialog " + dialog.DialogName + " has no lines.", this);
        return;
    }
    // Must be read before the push below, after which the queue is never empty. The playing dialog
    // stays at the front until its exit, so an empty queue means nothing plays.
    const bool idle = dialogsStash.empty();
    if (!idle && std::ranges::any_of(dialogsStash, [&](const Dialog& d) { return d.DialogName == dialog.DialogName; })) {
        return;
    }
    dialogsStash.push_back(std::move(dialog));
    if (idle) BeginTyping();
}

void DialogManager::BeginTyping() { typing = StartCoroutine(TypeDialog()); }

Routine DialogManager::TypeDialog() {
    const Dialog& dialog = dialogsStash.front();
    // Saved before the stop on the next line; ExitFromDialog puts this value back.
    timeScaleBeforeDialog = Time::timeScale();
    Time::SetTimeScale(0);
    if (MenuPanelManager* menu = MenuManager.Get()) {
        panelBeforeDialog = menu->GetCurrentPanel();
        menu->OpenPanel(DialogPanel.Get());
    }
    if (DialogText) DialogText->text.clear();
    // From here on Continue and ExitFromDialog react; before it they return at once.
    currentDialog = &dialog;
    while (true) {
        const Dialog::DialogReplica& line = dialog.Replics[static_cast<std::size_t>(indexLeprica)];
        // Once the line is complete this block is skipped, and the outer loop just waits frame by
        // frame for nextLeprica.
        if (!replicaFinished) {
            if (ActorText) ActorText->text = line.Actor;
            std::string* shown = DialogText ? &DialogText->text : nullptr;
            if (shown) shown->reserve(line.Replica.size());
            // An empty line never enters the loop below, so it has to count as finished here.
            replicaFinished = line.Replica.empty();
            for (std::size_t at = 0; at < line.Replica.size();) {
                const std::size_t next = NextCodePoint(line.Replica, at);
                if (shown) shown->append(line.Replica, at, next - at);
                at = next;
                // Set before the wait, so a tap in the frame that shows the last character already
                // means "go on".
                replicaFinished = at == line.Replica.size();
                if (finishTyping) {
                    if (shown) *shown = line.Replica;
                    finishTyping = false;
                    replicaFinished = true;
                    break;
                }
                co_await WaitForEndOfFrame();
            }
        }
        if (nextLeprica) {
            replicaFinished = false;
            nextLeprica = false;
            if (DialogText) DialogText->text.clear();
            // With three lines, index 2 gives 3 >= 3 and the dialog ends; index 1 gives 2 and
            // moves on to the last line.
            if (static_cast<std::size_t>(indexLeprica) + 1 >= dialog.Replics.size()) {
                // This routine ends here; the exit must not stop it from inside.
                typing = {};
                ExitFromDialog();
                // The exit has popped the queue's front, which `dialog` and `line` refer to, so
                // nothing may use them after it.
                co_return;
            }
            ++indexLeprica;
        }
        co_await WaitForEndOfFrame();
    }
}

// Only leaves a request; the routine acts on it at its next step and resets the flag. Taps with no
// dialog on screen are ignored, so they cannot leak into the next one.
void DialogManager::Continue() {
    if (!currentDialog) return;
    if (replicaFinished) {
        nextLeprica = true;
    } else {
        finishTyping = true;
    }
}

void DialogManager::ExitFromDialog() {
    if (!currentDialog) return;
    if (MenuPanelManager* menu = MenuManager.Get()) menu->OpenPanel(panelBeforeDialog.Get());
    // The next routine starts from these members as they are, so they must be clean before
    // BeginTyping.
    replicaFinished = false;
    indexLeprica = 0;
    finishTyping = false;
    nextLeprica = false;
    // Back to what it was: a panel that had stopped the game keeps it stopped.
    Time::SetTimeScale(timeScaleBeforeDialog);
    // Stops the routine before the pop below, as it holds a reference to the front. At the natural
    // end `typing` is already empty and nothing is stopped.
    if (typing) StopCoroutine(typing);
    typing = {};
    currentDialog = nullptr;
    dialogsStash.pop_front();
    // Comes last: the new routine reads the new front and saves the current time scale, which
    // would be 0 if it had not been restored above.
    if (!dialogsStash.empty()) BeginTyping();
}

void DialogManager::ExportDialog() {
    if (ExportedDialog.empty()) return;
    try {
        Dialog dialog = ReadDialog(ExportedDialog, "ExportedDialog");
        if (std::ranges::any_of(Dialogs, [&](const Dialog& d) { return d.DialogName == dialog.DialogName; })) {
            Debug::Log("Dialog " + dialog.DialogName + " already exists in list.", this);
        } else {
            // Logged before the move, which may leave the name empty.
            Debug::Log(dialog.DialogName + " added in list.", this);
            Dialogs.push_back(std::move(dialog));
        }
    } catch (const JsonError& error) {
        Debug::LogError(error.what(), this);
    }
    // Cleared after success, duplicate and error alike, so a second call does not take the same
    // text again.
    ExportedDialog.clear();
}

void DialogManager::SaveCheckedDialogsAsJson() {
    // The rest keep their order but move up: with dialog 0 marked, the former dialog 1 now answers
    // to StartDialog(0).
    std::erase_if(Dialogs, [](const Dialog& d) { return d.SaveDialog; });
}

}  // namespace Game::DialogSystem
