// The on-screen countdown of a time-limited quest. Tasks and help offers add time to it; when it
// runs out, its quest fails. A race's limit for getting back into the race car is a countdown of
// its own, so it never replaces a quest's time limit; while it runs the text shows it.
#pragma once

#include "core/scene_singleton.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace Game::GlobalComponent::Qwest {

class Qwest;

class QwestTimerManager : public engine::Behaviour {
public:
    // Throws "Qwest Timer Manager not found!" without one.
    static QwestTimerManager& Instance();
    static QwestTimerManager* TryInstance() { return instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void StartCountdown(float timerValue, Qwest* qwest);
    void EndCountdown();
    void AddAdditionalTime(float value);
    // Adds that share of the starting value and logs the seconds added.
    void AddAdditionalTimeOfProcentMaxTime(float procent);
    // Ends the countdowns that belong to `qwest`.
    void QwestCanceled(Qwest* qwest);

    // The time to get back into a race car; it fails its quest when it runs out.
    void StartOutOfCarCountdown(float timerValue, Qwest* qwest);
    void EndOutOfCarCountdown();

    bool Running() const { return quest.running; }
    float TimeLeft() const { return quest.left; }
    Qwest* CurrentQwest() const { return quest.qwest; }
    bool OutOfCarRunning() const { return outOfCar.running; }
    float OutOfCarTimeLeft() const { return outOfCar.left; }

    static void Describe(engine::TypeBuilder<QwestTimerManager>& t);

    engine::Ref<engine::Text> TimerText;

private:
    struct Countdown {
        bool running = false;
        float left = 0;
        float max = 0;
        Qwest* qwest = nullptr;
    };

    // One physics step of a running countdown; false once it ran out and failed its quest.
    bool Step(Countdown& countdown);
    // The countdown the text shows: the out-of-car limit while it runs.
    const Countdown& Shown() const { return outOfCar.running ? outOfCar : quest; }
    // The text changes only when the whole minutes or seconds shown change.
    void RefreshText();
    void ShowText(bool on);

    Countdown quest;
    Countdown outOfCar;
    float displayedMin = 0;
    float displayedSec = 0;

    static inline SceneSingleton<QwestTimerManager> instance{"QwestTimerManager", SingletonWins::Last};
};

}  // namespace Game::GlobalComponent::Qwest
