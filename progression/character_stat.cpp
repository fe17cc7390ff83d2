#include "progression/character_stat.h"

#include "platform/engine.h"

namespace Game::Character::Stats {

void CharacterStat::Setup(float current, float max) {
    if (max > 0) Max = max;
    Current = current;
}

void CharacterStat::Change(float amount) {
    Current = engine::Mathf::Clamp(Current + amount, 0.0f, Max);
}

void CharacterStat::SetAmount(float amount) {
    Current = engine::Mathf::Clamp(Current + amount, 0.0f, Max);
}

void CharacterStat::DoFixedUpdate() {
    if (Current < Max) Current = engine::Mathf::Min(Current + RegenPerSecond * engine::Time::deltaTime(), Max);
}

void CharacterStat::Describe(engine::TypeBuilder<CharacterStat>& t) {
    t.Field("Name", &CharacterStat::Name);
    t.Field("Max", &CharacterStat::Max);
    t.Field("Current", &CharacterStat::Current);
    t.Field("RegenPerSecond", &CharacterStat::RegenPerSecond);
}

}  // namespace Game::Character::Stats

ENGINE_TYPE(Game::Character::Stats::CharacterStat, void)
