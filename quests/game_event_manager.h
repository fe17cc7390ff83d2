// The game-event hub of the level: an event raised on `Event` reaches every receiver at once,
// inside the raising call. No quests run yet, so the receivers are the achievements the scene
// lists; a death reaches them with its real cause.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "quests/i_event.h"

#include <vector>

namespace Game::GlobalComponent::Qwest {

class GameEventManager : public engine::Behaviour {
public:
    // Hands each event to the receivers of its manager.
    class GameEvent final : public IEvent {
    public:
        explicit GameEvent(GameEventManager& owner) : owner(owner) {}
        void PlayerDeadEvent(SuicideAchievment::DethType type) override;

    private:
        GameEventManager& owner;
    };

    // Throws "GameEventManager is not initialized" without one.
    static GameEventManager& Instance();
    // The registered hub, or none.
    static GameEventManager* TryInstance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // The quest arrow points at the marked quest; there is no arrow yet.
    void RefreshQwestArrow() {}

    static void Describe(engine::TypeBuilder<GameEventManager>&) {}

    GameEvent Event{*this};
    // Receivers that are not done yet, in scene order. A receiver removed while an event is
    // handed out still gets that event; one added then does not.
    std::vector<IEvent*> activeAchievements;

private:
    static inline SceneSingleton<GameEventManager> instance{"GameEventManager"};
};

}  // namespace Game::GlobalComponent::Qwest
