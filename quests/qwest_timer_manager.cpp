#include "quests/qwest_timer_manager.h"

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestTimerManager, Behaviour)

QwestTimerManager& QwestTimerManager::Instance() { return instance.Required(); }
void QwestTimerManager::Awake() { instance.Register(this); }
void QwestTimerManager::OnDestroy() { instance.Clear(this); }
void QwestTimerManager::Describe(TypeBuilder<QwestTimerManager>&) {}

void QwestTimerManager::StartCountdown(float timerValue, Qwest* qwest) {
    countdown = true;
    currentTimerValue = maxTimerValue = timerValue;
    currentQwest = qwest;
}

void QwestTimerManager::EndCountdown() {
    countdown = false;
    currentTimerValue = 0;
    currentQwest = nullptr;
}

void QwestTimerManager::AddAdditionalTime(float value) { currentTimerValue += value; }
void QwestTimerManager::AddAdditionalTimeOfProcentMaxTime(float procent) { currentTimerValue += maxTimerValue * procent; }

void QwestTimerManager::QwestCanceled(Qwest* qwest) {
    if (qwest == currentQwest) EndCountdown();
}

}  // namespace Game::GlobalComponent::Qwest
