/*
 * Moves a stat's value within its bounds and pushes the result to the bound display, if there is
 * one. Regeneration changes the value without telling the display.
 */
#include "progression/character_stat.h"

#include "platform/engine.h"
#include "ui/character_stat_display.h"

namespace Game::Character::Stats {

void CharacterStat::Setup(float current, float max) {
    if (max > 0) Max = max;
    Current = current;
    UpdateDisplay();
}

void CharacterStat::Change(float amount) {
    Current = engine::Mathf::Clamp(Current + amount, 0.0f, Max);
    UpdateDisplay();
    // The notice carries the requested amount, not the applied one: -30 at Current 10 leaves 0 but
    // reports -30.
    if (CharacterStatDisplay* display = StatDisplay.Get()) display->OnChanged(amount);
}

void CharacterStat::SetAmount(float amount) {
    Current = engine::Mathf::Clamp(Current + amount, 0.0f, Max);
    UpdateDisplay();
}

void CharacterStat::UpdateDisplay() const {
    if (CharacterStatDisplay* display = StatDisplay.Get()) display->UpdateDisplay(Current, Max);
}

void CharacterStat::DoFixedUpdate() {
    // Min stops the last step at the maximum: 99.9 plus 10 per second over 0.02 s would be 100.1,
    // and becomes 100.
    if (Current < Max) Current = engine::Mathf::Min(Current + RegenPerSecond * engine::Time::deltaTime(), Max);
}

void CharacterStat::Describe(engine::TypeBuilder<CharacterStat>& t) {
    t.Field("Name", &CharacterStat::Name);
    t.Field("Max", &CharacterStat::Max);
    t.Field("Current", &CharacterStat::Current);
    t.Field("RegenPerSecond", &CharacterStat::RegenPerSecond);
    t.Field("StatDisplay", &CharacterStat::StatDisplay);
}

}  // namespace Game::Character::Stats

ENGINE_TYPE(Game::Character::Stats::CharacterStat, void)
