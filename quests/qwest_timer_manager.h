// The on-screen countdown of a time-limited quest. Tasks and help offers add time to it; when it
// runs out, its quest fails.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"

namespace Game::GlobalComponent::Qwest {

class Qwest;

class QwestTimerManager : public engine::Behaviour {
public:
    // Throws "Qwest Timer Manager not found!" without one.
    static QwestTimerManager& Instance();
    static QwestTimerManager* TryInstance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    void StartCountdown(float timerValue, Qwest* qwest);
    void EndCountdown();
    void AddAdditionalTime(float value);
    void AddAdditionalTimeOfProcentMaxTime(float procent);
    // Ends the countdown when it belongs to `qwest`.
    void QwestCanceled(Qwest* qwest);

    bool Running() const { return countdown; }
    float TimeLeft() const { return currentTimerValue; }
    Qwest* CurrentQwest() const { return currentQwest; }

    static void Describe(engine::TypeBuilder<QwestTimerManager>& t);

private:
    bool countdown = false;
    float currentTimerValue = 0;
    float maxTimerValue = 0;
    Qwest* currentQwest = nullptr;

    static inline SceneSingleton<QwestTimerManager> instance{"QwestTimerManager", SingletonWins::Last};
};

}  // namespace Game::GlobalComponent::Qwest
