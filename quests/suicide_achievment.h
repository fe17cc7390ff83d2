// The achievement kind that counts the hero's deaths by cause. Only the causes exist yet; the
// achievements themselves come with the achievement list.
#pragma once

#include <cstdint>

namespace Game::GlobalComponent::Qwest {

class SuicideAchievment {
public:
    enum class DethType : std::int32_t { None = 0, Drowing = 1, Falling = 2, Explosion = 3, CarAccident = 4, Shooting = 5 };
};

}  // namespace Game::GlobalComponent::Qwest
