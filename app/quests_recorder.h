// Follows the quests for the run report, from what the event hub holds each frame: the quests
// started, completed and failed, the tasks done by kind (a task the quest moved on from, not one
// it fell back from), the rewards of the completed quests, the level the hero reached, the best
// kill combo and the lines written to the message log. A quest that leaves the running list is
// completed unless the hub offers it again at once (a failed quest is offered again; a completed
// one only when it is repeatable, and then it failed only when its countdown had run out). Its
// lists have a fixed size, so a frame of it allocates nothing.
#pragma once

#include "platform/engine.h"
#include "platform/json_fwd.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Game::Character {
class ComboManager;
}
namespace Game::GlobalComponent {
class InGameLogManager;
}
namespace Game::GlobalComponent::Qwest {
class BaseTask;
class GameEventManager;
class Qwest;
}  // namespace Game::GlobalComponent::Qwest
namespace engine {
class Text;
}

namespace app {

class QuestsRecorder {
public:
    struct KindCount {
        std::string_view kind;
        int done = 0;
    };
    struct Rewards {
        int paid = 0;
        int money = 0;
        int gems = 0;
        int experience = 0;
    };

    QuestsRecorder() = default;
    QuestsRecorder(const QuestsRecorder&) = delete;
    QuestsRecorder& operator=(const QuestsRecorder&) = delete;
    ~QuestsRecorder();

    // Looks for the scene's event hub, combo counter and message log, once per scene the run goes
    // through; a scene without a hub records nothing.
    void Attach();
    // Once per frame.
    void Sample();
    // Whether the run met a scene with quests.
    bool attached() const { return seen; }
    engine::Json ToJson() const;

    int started = 0;
    int completed = 0;
    int failed = 0;
    Rewards rewards;
    int levelReached = 0;
    int bestCombo = 0;
    int messagesLogged = 0;
    std::array<KindCount, 16> tasksDone{};

    // More quests than a file holds, and more log lines than wait at once.
    static constexpr std::size_t Room = 32;
    static constexpr std::size_t LogRoom = 64;

private:
    struct Watched {
        Game::GlobalComponent::Qwest::Qwest* quest = nullptr;
        bool running = false;
        Game::GlobalComponent::Qwest::BaseTask* task = nullptr;
        // Its countdown was in its last second when last seen.
        bool timeUp = false;
    };

    void Done(Game::GlobalComponent::Qwest::BaseTask& task);
    // The quest moved from `from` to `to` (none when it left the running list).
    void Moved(Game::GlobalComponent::Qwest::BaseTask& from, Game::GlobalComponent::Qwest::BaseTask* to);
    void Left(Watched& watched);
    void CountLog();
    void Unsubscribe();

    bool seen = false;
    engine::Ref<Game::GlobalComponent::Qwest::GameEventManager> hub;
    engine::Ref<Game::Character::ComboManager> combos;
    engine::EventToken comboToken = 0;
    engine::Ref<Game::GlobalComponent::InGameLogManager> log;
    std::array<Watched, Room> watched{};
    std::size_t watchedCount = 0;
    // The lines waiting in the log when last seen.
    std::array<const engine::Text*, LogRoom> queued{};
    std::size_t queuedCount = 0;
};

}  // namespace app
