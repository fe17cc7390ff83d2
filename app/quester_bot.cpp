/*
 * Works through a fixed list of quests with a small state machine run once a frame. `Drive` lets
 * go of the controls, clears any dialog or panel, then either heads for the current quest's start
 * or plays its current task, and presses the buttons last. The move from one phase to the next is
 * read from the hub's list of active quests, not from what the skills return. `Next` is the one
 * place where the step advances.
 */
#include "app/quester_bot.h"

#include "app/bot_steering.h"
#include "app/quest_task_fields.h"
#include "hero/player.h"
#include "platform/ui.h"
#include "quests/base_task.h"
#include "quests/dialog_manager.h"
#include "quests/game_event_manager.h"
#include "quests/qwest.h"

#include <algorithm>
#include <iterator>

using namespace engine;
using Game::GlobalComponent::Qwest::BaseTask;
using Game::GlobalComponent::Qwest::GameEventManager;
using Game::GlobalComponent::Qwest::Qwest;

namespace app {

namespace {

using enum QuesterBot::Goal;

// q_delivery's countdown holds every other quest back while it runs out, so the bot starts it
// first, waits beside its start and plays it through when it is offered again; q_taxi follows
// q_intro, and q_combo comes last: its kills make the police hunt the hero.
constexpr QuesterBot::Step kPlan[] = {
    {"q_delivery", Start}, {"q_delivery", Complete}, {"q_intro", Complete}, {"q_taxi", Complete}, {"q_combo", Complete},
};

bool Running(const GameEventManager& hub, const Qwest* quest) {
    return std::find(hub.ActiveQwests.begin(), hub.ActiveQwests.end(), quest) != hub.ActiveQwests.end();
}

}  // namespace

std::span<const QuesterBot::Step> QuesterBot::Plan() { return kPlan; }

Qwest* QuesterBot::Find(const char* name) const {
    const GameEventManager* hub = GameEventManager::TryInstance();
    if (!hub) return nullptr;
    for (Qwest* quest : hub->AllQwests()) {
        if (quest->Name == name) return quest;
    }
    return nullptr;
}

// After the fifth step `step` is 5, the size of the plan, and the phase turns to Done, which keeps
// `Drive` from reading past the end of the plan.
void QuesterBot::Next() {
    ++step;
    current = step < std::size(kPlan) ? Phase::ToStart : Phase::Done;
    seenIdle = false;
    moves.Reset();
}

void QuesterBot::GoTo(InputSystem& input, Vector3 start, float reached, double time) {
    const auto* hero = BotHero();
    const float away = hero ? Flat(start - hero->transform()->position()).magnitude() : 0;
    // A car at hand takes the hero most of a long way; the trigger is walked into.
    const WantedCar anyCar{Game::Vehicle::VehicleList::None, VehicleType::Car};
    // Tested before the distance to a new car: a drive begun beyond 60 goes on down to 12, where
    // the hero gets out. On foot at 12 it is well under 60, so it does not take the car again.
    if (moves.Driving()) {
        if (away <= DriveReached || moves.DriveTo(input, start, DriveReached, true, time)) moves.GetOut();
        return;
    }
    // A car already chosen counts however far it stands, so the walk to it is not dropped between
    // frames.
    if (away > DriveOnFrom && (moves.Car() || moves.CarWithin(anyCar, CarNear))) {
        moves.TakeCar(input, anyCar, time);
        return;
    }
    if (moves.GetOut()) moves.WalkTo(input, start, reached, time);
}

// At most `StartRoom` points are kept, and further ones are left out. They are stored in a member,
// so the span handed to the walk still points at live storage after this returns.
void QuesterBot::KeepClearOfStarts(const Qwest* quest) {
    const GameEventManager* hub = GameEventManager::TryInstance();
    std::size_t count = 0;
    if (hub) {
        for (const Qwest* offered : hub->availableQwests) {
            if (offered != quest && count < starts.size()) starts[count++] = offered->StartPosition;
        }
    }
    moves.KeepClear(std::span(starts).first(count), StartClear);
}

void QuesterBot::PlayTask(InputSystem& input, Qwest& quest, double time) {
    BaseTask* task = quest.GetCurrentTask();
    if (!task) return;
    const QuestTaskFields fields = QuestTaskFields::Of(*task);
    if (fields.kind == "ReachPointTask") {
        if (moves.GetOut()) moves.WalkTo(input, fields.point, StartReached, time);
    } else if (fields.kind == "StealAVehicleTask") {
        moves.TakeCar(input, fields.car, time);
    } else if (fields.kind == "DriveToPointTask") {
        // Driving through the point's middle: its trigger moves the quest on.
        if (moves.TakeCar(input, fields.car, time)) moves.DriveTo(input, fields.point, 0, false, time);
    } else if (fields.kind == "LeaveACarAtPointTask") {
        // Read from left to right: nothing is driven until the hero sits in a fitting car, and it
        // gets out once the car has stopped within 6 of the point.
        if (moves.TakeCar(input, fields.car, time) && moves.DriveTo(input, fields.point, LeaveReached, true, time)) moves.GetOut();
    } else if (fields.kind == "ComboTask") {
        if (moves.GetOut()) moves.ShootPeople(input, crowd, time);
    }
}

bool QuesterBot::ClickThrough(InputSystem& input, double time) {
    // A dialog stops the game until it is tapped through; the completion panel until it is closed.
    const auto* dialogs = Game::DialogSystem::DialogManager::TryInstance();
    if (dialogs && dialogs->IsPlaying() && moves.Click(input, dialogs->GetComponentInChildren<Button>(), time)) return true;
    const GameObject* panel = GameObject::Find(CompletePanel);
    return panel && moves.Click(input, panel->GetComponentInChildren<Button>(), time);
}

void QuesterBot::Drive(InputSystem& input, double time) {
    moves.Begin(input);
    if (ClickThrough(input, time)) {
        moves.Apply(input, time);
        return;
    }
    const GameEventManager* hub = GameEventManager::TryInstance();
    Qwest* quest = current == Phase::Done ? nullptr : Find(kPlan[step].quest);
    if (BotHero() && !routeRead) {
        // Set before the read, so a route that fails to load is not tried again and the bot stays
        // idle.
        routeRead = true;
        constexpr const char* names[] = {"Crowd"};
        routeOk = ReadRoutePoints("quester", RoutePath, names, std::span(&crowd, 1));
    }
    // Leaving through `Apply` matters here too: it passes on the cleared buttons, so none stays
    // held from an earlier frame.
    if (time < StartDelay || !hub || !quest || !BotHero() || !routeOk) {
        moves.Apply(input, time);
        return;
    }
    const Goal goal = kPlan[step].goal;
    const bool running = Running(*hub, quest);
    KeepClearOfStarts(quest);
    // The second q_delivery step begins while the first one's run is still active. Without this
    // flag that old run would count as the new start; with it the bot waits until the quest has
    // stopped once.
    seenIdle = seenIdle || !running;
    switch (current) {
        case Phase::ToStart:
            if (running && seenIdle) {
                if (goal == Start) {
                    Next();
                } else {
                    current = Phase::Playing;
                }
            } else if (hub->TimeQwestActive()) {
                // Another quest's countdown holds every start back: wait beside this one.
                GoTo(input, quest->StartPosition, WaitShort, time);
            } else {
                GoTo(input, quest->StartPosition, StartReached, time);
            }
            break;
        case Phase::Playing:
            if (running) {
                PlayTask(input, *quest, time);
            } else {
                // The quest has left the active list, completed or failed alike; the plan moves on
                // without trying it again.
                Next();
            }
            break;
        case Phase::Done:
            break;
    }
    moves.Apply(input, time);
}

}  // namespace app
