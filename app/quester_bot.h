// The "quester" bot: plays the quests of the "Game" scene through the game's controls, in the
// order of its plan. It reads every place from the quests the hub read from the quest file: it
// walks (or drives) to a quest's start point, then plays the quest's current task: walks to a
// point, takes a car of the kind the task wants (pulling out a driver sitting in it), drives to
// a point along the roads, stops and gets out at a point, or shoots the people around with the
// pistol in quick succession. A quest the plan only starts goes on by itself: a time-limited one
// holds every other start back until its countdown fails it, and meanwhile the bot waits short
// of the next start point's trigger.
#pragma once

#include "app/quester_moves.h"
#include "platform/input.h"
#include "platform/math.h"

#include <array>
#include <cstddef>
#include <span>

namespace Game::GlobalComponent::Qwest {
class Qwest;
}

namespace app {

class QuesterBot final : public engine::InputDriver {
public:
    enum class Goal {
        // Started and played to its end.
        Complete,
        // Started and left: its countdown runs out by itself.
        Start,
    };
    struct Step {
        const char* quest;
        Goal goal;
    };
    enum class Phase { ToStart, Playing, Done };

    static constexpr const char* RoutePath = "BotRoutes/Quester";
    static constexpr float StartDelay = 1.0f;
    // The start trigger is walked into this close to its middle; a start point waited at is
    // stopped short of by this much, outside its trigger.
    static constexpr float StartReached = 0.5f;
    static constexpr float WaitShort = 8.0f;
    // A car stops this close to where the hero leaves it; beyond this the hero gets out and walks.
    static constexpr float LeaveReached = 6.0f;
    // A start farther than this is driven to in a car standing this near, left this far from it.
    static constexpr float DriveOnFrom = 60.0f;
    static constexpr float CarNear = 20.0f;
    static constexpr float DriveReached = 12.0f;

    // The level interface's completion panel, whose close button shows while it shows a reward.
    static constexpr const char* CompletePanel = "QwestCompletePanel";

    static std::span<const Step> Plan();

    void Drive(engine::InputSystem& input, double time) override;

    std::size_t stepsDone() const { return step; }
    Phase phase() const { return current; }

private:
    Game::GlobalComponent::Qwest::Qwest* Find(const char* name) const;
    // Goes to `start`: gets out of a car near it (or drives the car there from afar), then walks
    // to within `reached`.
    void GoTo(engine::InputSystem& input, engine::Vector3 start, float reached, double time);
    // Plays the quest's current task.
    void PlayTask(engine::InputSystem& input, Game::GlobalComponent::Qwest::Qwest& quest, double time);
    // The start points of the offered quests other than `quest`, for the walk to keep clear of.
    void KeepClearOfStarts(const Game::GlobalComponent::Qwest::Qwest* quest);
    void Next();
    // Taps through a dialog and closes the completion panel; true while one is shown.
    bool ClickThrough(engine::InputSystem& input, double time);

    // A start trigger reaches this far from its middle to a corner, with the hero's sensor and a
    // stride to spare.
    static constexpr float StartClear = 6.0f;
    static constexpr std::size_t StartRoom = 32;

    QuesterMoves moves;
    std::array<engine::Vector3, StartRoom> starts{};
    // Where a combo finds people close together.
    engine::Vector3 crowd;
    bool routeRead = false;
    bool routeOk = false;
    std::size_t step = 0;
    Phase current = Phase::ToStart;
    // The quest was seen not running since this step began, so that its start is this step's.
    bool seenIdle = false;
};

}  // namespace app
