/*
 * Shows one question at a time and queues the rest in the order they were asked. `Ask` shows or
 * queues, `Show` fills the widgets and stores both actions, and a click runs its action before
 * `HidePanel` brings up the next question or closes. Time is stopped once for the whole run of
 * questions and restarted after the last.
 */
#include "ui/universal_yes_no_panel.h"

#include "core/gameplay_utils.h"
#include "platform/ui.h"

using namespace engine;

namespace Game::UI {

void UniversalYesNoPanel::DisplayOffer(const std::string& header, const std::string& message, Action onYesAction,
                                       Action onNoAction, bool disableYesBitton) {
    Ask({header, message, std::move(onYesAction), std::move(onNoAction), disableYesBitton});
}

void UniversalYesNoPanel::DisplayOffer(const std::string& message, Action onYesAction) {
    // No header value hides the header block, unlike an empty string, which would leave it
    // visible.
    Ask({std::nullopt, message, std::move(onYesAction), nullptr, false});
}

void UniversalYesNoPanel::Ask(Question question) {
    if (open) {
        queue.push_back(std::move(question));
        return;
    }
    Show(std::move(question));
    // `timeWasFrozen` means that this panel stopped the game. If it was already paused, by the
    // pause panel for example, the flag stays false and closing leaves it paused.
    if (!GameplayUtils::OnPause()) {
        GameplayUtils::PauseGame();
        timeWasFrozen = true;
    }
}

void UniversalYesNoPanel::Show(Question question) {
    open = true;
    if (Content) Content->SetActive(true);
    if (HeaderContent) HeaderContent->SetActive(question.header.has_value());
    if (question.header && HeaderText) HeaderText->text = *question.header;
    if (MessageText) MessageText->text = question.message;
    currentYesAction = std::move(question.onYesAction);
    currentNoAction = std::move(question.onNoAction);
    // Set for every question, because the previous one may have disabled the button.
    if (YesButton) YesButton->SetInteractable(!question.disableYesBitton);
}

void UniversalYesNoPanel::YesClick() {
    // Moved out: the action may ask another question while it runs.
    Action action = std::move(currentYesAction);
    // `open` is still true here, so a question asked by the action is queued and `HidePanel` shows
    // it next.
    if (action) action();
    HidePanel();
}

void UniversalYesNoPanel::NoClick() {
    Action action = std::move(currentNoAction);
    if (action) action();
    HidePanel();
}

void UniversalYesNoPanel::HidePanel() {
    // Called on its own, this drops the question without running either action.
    currentYesAction = nullptr;
    currentNoAction = nullptr;
    if (!queue.empty()) {
        Question next = std::move(queue.front());
        queue.pop_front();
        Show(std::move(next));
        // Returns with `open` and `timeWasFrozen` unchanged, so the game stays stopped between
        // questions.
        return;
    }
    if (timeWasFrozen) GameplayUtils::ResumeGame();
    if (Content) Content->SetActive(false);
    open = false;
    timeWasFrozen = false;
}

void UniversalYesNoPanel::Describe(TypeBuilder<UniversalYesNoPanel>& t) {
    t.Field("Content", &UniversalYesNoPanel::Content);
    t.Field("HeaderContent", &UniversalYesNoPanel::HeaderContent);
    t.Field("HeaderText", &UniversalYesNoPanel::HeaderText);
    t.Field("MessageText", &UniversalYesNoPanel::MessageText);
    t.Field("YesButton", &UniversalYesNoPanel::YesButton);
    t.Method("YesClick", &UniversalYesNoPanel::YesClick);
    t.Method("NoClick", &UniversalYesNoPanel::NoClick);
    t.Method("HidePanel", &UniversalYesNoPanel::HidePanel);
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::UniversalYesNoPanel, engine::Behaviour)
