// The game's one confirmation dialog: a question with a yes action and an optional no action.
// It stops play while it is open unless play already stood still. A question asked while another
// is open waits its turn, so that every caller gets its answer; play restarts after the last.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

#include <deque>
#include <functional>
#include <optional>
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

    // An offer while open is queued behind the open one.
    void DisplayOffer(const std::string& header, const std::string& message, Action onYesAction, Action onNoAction,
                      bool disableYesBitton);
    // No header, no no-action, the yes button enabled.
    void DisplayOffer(const std::string& message, Action onYesAction);
    void YesClick();
    void NoClick();
    // Closes the open question without running either action; a queued one shows next.
    void HidePanel();

    bool IsOpen() const { return open; }
    std::size_t QueuedCount() const { return queue.size(); }

    static void Describe(engine::TypeBuilder<UniversalYesNoPanel>& t);

private:
    struct Question {
        std::optional<std::string> header;
        std::string message;
        Action onYesAction;
        Action onNoAction;
        bool disableYesBitton = false;
    };

    void Ask(Question question);
    void Show(Question question);

    static inline SceneSingleton<UniversalYesNoPanel> instance{"UniversalYesNoPanel", SingletonWins::Last};
    std::deque<Question> queue;
    bool open = false;
    Action currentYesAction;
    Action currentNoAction;
    bool timeWasFrozen = false;
};

}  // namespace Game::UI
