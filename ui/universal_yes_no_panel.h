// The game's one confirmation dialog: a question with a yes action and an optional no action.
// It stops play while it is open unless play already stood still.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Game::UI {

class UniversalYesNoPanel : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::GameObject> HeaderContent;
    engine::Ref<engine::Text> HeaderText;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Button> YesButton;

    // The dialog that woke last, or none.
    static UniversalYesNoPanel* Instance() { return instance.Get(); }
    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Clear(this); }

    // A second offer while open replaces the question and keeps whether the dialog stopped play.
    void DisplayOffer(const std::string& header, const std::string& message, Action onYesAction, Action onNoAction,
                      bool disableYesBitton);
    // No header, no no-action, the yes button enabled.
    void DisplayOffer(const std::string& message, Action onYesAction);
    void YesClick();
    void NoClick();
    // Closes without running either action.
    void HidePanel();

    static void Describe(engine::TypeBuilder<UniversalYesNoPanel>& t);

private:
    void Open(const std::string* header, const std::string& message, Action onYesAction, Action onNoAction,
              bool disableYesBitton);

    static inline SceneSingleton<UniversalYesNoPanel> instance{"UniversalYesNoPanel", SingletonWins::Last};
    Action currentYesAction;
    Action currentNoAction;
    bool timeWasFrozen = false;
};

}  // namespace Game::UI
