// The tutorial hints. For now only the stored list of completed hints, which the progress reset
// clears.
#pragma once

#include <string_view>

namespace Game::GlobalComponent::Training {

class TrainingManager {
public:
    static constexpr std::string_view CompletedTrainingsArray = "CompletedTrainingsArray";

    static void ClearCompletedTrainingsInfo();
};

}  // namespace Game::GlobalComponent::Training
