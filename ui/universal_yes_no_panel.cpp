#include "ui/universal_yes_no_panel.h"

#include "core/gameplay_utils.h"
#include "platform/ui.h"

using namespace engine;

namespace Game::UI {

void UniversalYesNoPanel::DisplayOffer(const std::string& header, const std::string& message, Action onYesAction,
                                       Action onNoAction, bool disableYesBitton) {
    Open(&header, message, std::move(onYesAction), std::move(onNoAction), disableYesBitton);
}

void UniversalYesNoPanel::DisplayOffer(const std::string& message, Action onYesAction) {
    Open(nullptr, message, std::move(onYesAction), nullptr, false);
}

void UniversalYesNoPanel::Open(const std::string* header, const std::string& message, Action onYesAction,
                               Action onNoAction, bool disableYesBitton) {
    if (Content) Content->SetActive(true);
    if (HeaderContent) HeaderContent->SetActive(header != nullptr);
    if (header && HeaderText) HeaderText->text = *header;
    if (MessageText) MessageText->text = message;
    currentYesAction = std::move(onYesAction);
    currentNoAction = std::move(onNoAction);
    if (YesButton) YesButton->SetInteractable(!disableYesBitton);
    if (!GameplayUtils::OnPause()) {
        GameplayUtils::PauseGame();
        timeWasFrozen = true;
    }
}

void UniversalYesNoPanel::YesClick() {
    // Moved out: the action may replace the question while it runs.
    Action action = std::move(currentYesAction);
    if (action) action();
    HidePanel();
}

void UniversalYesNoPanel::NoClick() {
    Action action = std::move(currentNoAction);
    if (action) action();
    HidePanel();
}

void UniversalYesNoPanel::HidePanel() {
    if (timeWasFrozen) GameplayUtils::ResumeGame();
    if (Content) Content->SetActive(false);
    currentYesAction = nullptr;
    currentNoAction = nullptr;
    timeWasFrozen = false;
}

void UniversalYesNoPanel::Describe(TypeBuilder<UniversalYesNoPanel>& t) {
    t.Field("Content", &UniversalYesNoPanel::Content);
    t.Field("HeaderContent", &UniversalYesNoPanel::HeaderContent);
    t.Field("HeaderText", &UniversalYesNoPanel::HeaderText);
    t.Field("MessageText", &UniversalYesNoPanel::MessageText);
    t.Field("YesButton", &UniversalYesNoPanel::YesButton);
}

}  // namespace Game::UI

ENGINE_TYPE(Game::UI::UniversalYesNoPanel, engine::Behaviour)
