/*
 * Keeps a tally of quest progress for the run report by comparing what the game shows in each
 * sample with what it showed in the one before. `Attach` binds to the current scene's hub and log
 * and subscribes to combos, the one figure that comes by event. `Sample` then watches each quest
 * for starting, changing task or stopping, and `Left`, `Moved` and `Done` turn these changes into
 * counts. The totals carry over from one `Attach` to the next.
 */
#include "app/quests_recorder.h"

#include "app/quest_task_fields.h"
#include "combat/combo_manager.h"
#include "platform/json.h"
#include "progression/player_info_manager.h"
#include "quests/base_task.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"
#include "quests/qwest_timer_manager.h"
#include "ui/in_game_log_manager.h"

#include <algorithm>

using namespace engine;
using Game::Character::ComboManager;
using Game::Character::PlayerInfoManager;
using Game::Character::PlayerInfoType;
using Game::GlobalComponent::InGameLogManager;
using Game::GlobalComponent::Qwest::BaseTask;
using Game::GlobalComponent::Qwest::GameEventManager;
using Game::GlobalComponent::Qwest::Qwest;
using Game::GlobalComponent::Qwest::QwestTimerManager;

namespace app {

namespace {

// A countdown this close to 0 runs out within the frame.
constexpr float kLastSecond = 1.0f;
// Links followed from a task to the one its quest went on to, through tasks that pass at once.
constexpr int kLongestPass = 8;

template <class List, class T>
bool Holds(const List& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// The combo callback holds `this`, so it must not outlive the recorder.
QuestsRecorder::~QuestsRecorder() { Unsubscribe(); }

void QuestsRecorder::Unsubscribe() {
    if (ComboManager* manager = combos.Get()) manager->OverallComboEvent.Unsubscribe(comboToken);
    combos = nullptr;
}

void QuestsRecorder::Attach() {
    GameEventManager* found = GameEventManager::TryInstance();
    // Comes before the new subscription: attaching twice to the same manager would otherwise leave
    // two callbacks, and the token of the first would be lost.
    Unsubscribe();
    log = InGameLogManager::TryInstance();
    queuedCount = 0;
    if (found != hub.Get()) watchedCount = 0;
    hub = found;
    if (!found) return;
    seen = true;
    if (ComboManager* manager = ComboManager::Instance()) {
        combos = manager;
        comboToken = manager->OverallComboEvent.Subscribe(
            [this](const ComboManager::ComboInfo& info) { bestCombo = std::max(bestCombo, info.ComboMultiplier); });
    }
}

void QuestsRecorder::Done(BaseTask& task) {
    const std::string_view kind = QuestTaskFields::Of(task).kind;
    for (KindCount& count : tasksDone) {
        // Kinds take free slots in the order they first turn up. Once every slot belongs to
        // another kind, a new one is not counted.
        if (count.kind.empty()) count.kind = kind;
        if (count.kind == kind) {
            ++count.done;
            return;
        }
    }
}

void QuestsRecorder::Moved(BaseTask& from, BaseTask* to) {
    // A step back to the previous task means that `from` was not done.
    if (to && to == from.PrevTask) return;
    Done(from);
    // A loop counter decides as it starts: it passed on the way when the quest is beyond it.
    BaseTask* passed = from.NextTask;
    // If the quest goes from A to C and A's next is B, B is counted as passed too. A counter whose
    // return task is `to` ends the chain there. With `to` null the quest is over and nothing more
    // is followed.
    for (int i = 0; i < kLongestPass && passed && to && passed != to; ++i) {
        Done(*passed);
        BaseTask* back = QuestTaskFields::Of(*passed).returnTask;
        passed = back == to ? to : passed->NextTask;
    }
}

void QuestsRecorder::Left(Watched& entry) {
    const GameEventManager* manager = hub.Get();
    Qwest& quest = *entry.quest;
    const bool offeredAgain = manager && Holds(manager->availableQwests, &quest);
    // The outcome is worked out from the list of offers. A one-time quest on offer again has
    // failed; a repeatable one comes back after success too, so for it the countdown running out
    // decides.
    if (offeredAgain && (!quest.RepeatableQuest || entry.timeUp)) {
        ++failed;
        return;
    }
    ++completed;
    if (entry.task) Moved(*entry.task, nullptr);
    const auto& reward = quest.Rewards;
    if (!reward.IsHaveReward()) return;
    ++rewards.paid;
    (reward.RewardInGems ? rewards.gems : rewards.money) += std::max(0, reward.MoneyReward);
    // A negative amount adds nothing. These sums come from what the quest promises, not from the
    // player's balance.
    rewards.experience += std::max(0, reward.ExperienceReward);
}

void QuestsRecorder::CountLog() {
    const InGameLogManager* lines = log.Get();
    if (!lines) return;
    // A line joins the queue once, when it is written, and leaves it to be shown.
    const auto& waiting = lines->Queued();
    std::array<const Text*, LogRoom> now{};
    std::size_t nowCount = 0;
    for (const auto& line : waiting) {
        const Text* text = line.Get();
        // Compared by address with the last sample's queue: after A and B, a queue of B and C adds
        // one. A text that has left the queue and joins it again counts again.
        if (!std::count(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(queuedCount), text)) ++messagesLogged;
        if (nowCount < now.size()) now[nowCount++] = text;
    }
    queued = now;
    queuedCount = nowCount;
}

void QuestsRecorder::Sample() {
    const GameEventManager* manager = hub.Get();
    // Comes before the test for a hub, so the level is recorded in scenes without quests as well.
    if (const PlayerInfoManager* info = PlayerInfoManager::TryInstance()) {
        levelReached = std::max(levelReached, info->GetInfoValue(PlayerInfoType::LvL));
    }
    CountLog();
    if (!manager) return;
    const auto& all = manager->AllQwests();
    watchedCount = std::min(all.size(), watched.size());
    const QwestTimerManager* timer = QwestTimerManager::TryInstance();
    for (std::size_t i = 0; i < watchedCount; ++i) {
        Watched& entry = watched[i];
        // A different quest in this place starts with a blank entry, so one that is already
        // running counts as started.
        if (entry.quest != all[i]) entry = Watched{all[i]};
        Qwest& quest = *entry.quest;
        const bool running = Holds(manager->ActiveQwests, &quest);
        BaseTask* task = running ? quest.GetCurrentTask() : nullptr;
        if (running && !entry.running) {
            ++started;
        } else if (!running && entry.running) {
            // The entry still holds the task and `timeUp` of the previous sample, which `Left`
            // needs; they are overwritten only after these branches.
            Left(entry);
        } else if (running && entry.task && task != entry.task) {
            Moved(*entry.task, task);
        }
        entry.running = running;
        entry.task = task;
        // Noted while the quest still runs, since its countdown can no longer be read for it
        // afterwards. With 0.4 seconds left now and the quest back on offer in the next sample, it
        // counts as failed.
        entry.timeUp = running && timer && timer->Running() && timer->CurrentQwest() == &quest && timer->TimeLeft() < kLastSecond;
    }
}

Json QuestsRecorder::ToJson() const {
    Json kinds = Json::object();
    for (const KindCount& count : tasksDone) {
        // Slots no kind has taken are left out of the report.
        if (!count.kind.empty()) kinds[std::string(count.kind)] = count.done;
    }
    return Json{{"started", started},
                {"completed", completed},
                {"failed", failed},
                {"tasksDone", kinds},
                {"rewardsPaid", {{"quests", rewards.paid}, {"money", rewards.money}, {"gems", rewards.gems}, {"experience", rewards.experience}}},
                {"levelReached", levelReached},
                {"bestCombo", bestCombo},
                {"messagesLogged", messagesLogged}};
}

}  // namespace app
