/*
 * Counts down two independent limits, a quest's time and the time to get back into a race car, and
 * shows one of them as minutes and seconds. Each physics step takes time off the running ones
 * through Step, which fails the quest through the hub once the time is used up. Starting a
 * countdown replaces the previous one of its kind; ending one hands the text to the other if that
 * still runs, or else hides it.
 */
#include "quests/qwest_timer_manager.h"

#include "quests/game_event_manager.h"
#include "ui/helpfull_ads_manager.h"
#include "ui/in_game_log_manager.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

using namespace engine;

namespace Game::GlobalComponent::Qwest {

ENGINE_TYPE(QwestTimerManager, Behaviour)

namespace {
// Below this many seconds left, the help manager is asked to offer extra time for a video.
constexpr float OfferTimeBelow = 5;
}  // namespace

QwestTimerManager& QwestTimerManager::Instance() {
    if (QwestTimerManager* timer = instance.Get()) return *timer;
    throw std::runtime_error("Qwest Timer Manager not found!");
}

void QwestTimerManager::Awake() { instance.Register(this); }
void QwestTimerManager::OnDestroy() { instance.Clear(this); }

void QwestTimerManager::Describe(TypeBuilder<QwestTimerManager>& t) { t.Field("TimerText", &QwestTimerManager::TimerText); }

void QwestTimerManager::StartCountdown(float timerValue, Qwest* qwest) {
    quest = {true, timerValue, timerValue, qwest};
    RefreshText();
    ShowText(true);
}

void QwestTimerManager::EndCountdown() {
    quest = {};
    // The out-of-car limit still needs the text, so it is redrawn rather than cleared and hidden.
    if (outOfCar.running) {
        RefreshText();
        return;
    }
    displayedMin = displayedSec = 0;
    if (Text* text = TimerText.Get()) text->text.clear();
    ShowText(false);
}

void QwestTimerManager::StartOutOfCarCountdown(float timerValue, Qwest* qwest) {
    outOfCar = {true, timerValue, timerValue, qwest};
    RefreshText();
    ShowText(true);
}

void QwestTimerManager::EndOutOfCarCountdown() {
    outOfCar = {};
    if (quest.running) {
        RefreshText();
    } else {
        // With neither countdown running, this call serves to clear and hide the text. outOfCar
        // was reset above, so EndCountdown does not take its early return.
        EndCountdown();
    }
}

void QwestTimerManager::AddAdditionalTime(float value) { quest.left += value; }

void QwestTimerManager::AddAdditionalTimeOfProcentMaxTime(float procent) {
    // The share is a fraction of the starting time, not of the time left: 0.25 of a 120-second
    // limit adds 30 seconds on each call, since max stays unchanged.
    const float added = quest.max * procent;
    quest.left += added;
    InGameLogManager::Register(MessageType::AddQuestTime, std::to_string(static_cast<int>(added)));
}

void QwestTimerManager::QwestCanceled(Qwest* qwest) {
    if (outOfCar.running && outOfCar.qwest == qwest) EndOutOfCarCountdown();
    if (quest.running && quest.qwest == qwest) EndCountdown();
}

void QwestTimerManager::FixedUpdate() {
    // Step has to come before the check of the time left: when it returns false the countdown has
    // just run out, and the time of 0 after the reset would otherwise count as below the limit and
    // bring up an offer.
    if (quest.running && Step(quest) && quest.left < OfferTimeBelow && HelpfullAdsManager::HasInstance()) {
        HelpfullAdsManager::Instance()->OfferAssistance(HelpfullAdsType::Time);
    }
    if (outOfCar.running) Step(outOfCar);
    if (quest.running || outOfCar.running) RefreshText();
}

bool QwestTimerManager::Step(Countdown& countdown) {
    if (countdown.left > 0) {
        countdown.left -= Time::deltaTime();
        return true;
    }
    // Seen on the step after the time went down to 0.
    Qwest* failed = countdown.qwest;
    if (GameEventManager* hub = GameEventManager::TryInstance()) hub->QwestFailed(failed);
    if (&countdown == &outOfCar) {
        EndOutOfCarCountdown();
    } else {
        EndCountdown();
    }
    // The other countdown of a failed quest ends with it.
    QwestCanceled(failed);
    return false;
}

void QwestTimerManager::RefreshText() {
    // The last step may go below 0; the text stops at 00:00.
    const float left = std::max(Shown().left, 0.0f);
    // For example, 125.5 seconds left gives 2 minutes and 5 seconds, shown as 02:05.
    const float minutes = std::floor(left / 60);
    const float seconds = std::floor(std::fmod(left, 60.0f));
    // An empty text is redrawn in any case: after a reset the remembered values are 0 and 0, which
    // would match a countdown with less than a second left.
    if (minutes == displayedMin && seconds == displayedSec && TimerText && !TimerText->text.empty()) return;
    displayedMin = minutes;
    displayedSec = seconds;
    if (Text* text = TimerText.Get()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(seconds));
        text->text.assign(buffer);
    }
}

void QwestTimerManager::ShowText(bool on) {
    if (Text* text = TimerText.Get()) text->gameObject()->SetActive(on);
}

}  // namespace Game::GlobalComponent::Qwest
