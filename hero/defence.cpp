/*
 * Keeps a list of shares by damage kind and combines such lists. Set, Add and Sub write through
 * SetValue, which clamps to the current limits, so they change the limits before they touch an
 * entry. The operators work on a fresh Defence and leave their operands as they were.
 */
#include "hero/defence.h"

#include "platform/math.h"

namespace Game::Character::CharacterController {

void Defence::Init(int capacity) {
    // Only makes room; the list gains no entries.
    defencePrimitives.reserve(static_cast<std::size_t>(capacity));
}

float Defence::GetValue(DamageType type) const {
    for (auto it = defencePrimitives.rbegin(); it != defencePrimitives.rend(); ++it) {
        if (it->DamageType == type) return it->DefenceMultiplier;
    }
    return 0;
}

void Defence::SetValue(DamageType type, float value) {
    value = engine::Mathf::Clamp(value, MinLimit, MaxLimit);
    for (DefencePrimitive& entry : defencePrimitives) {
        if (entry.DamageType == type) {
            entry.DefenceMultiplier = value;
            return;
        }
    }
    defencePrimitives.emplace_back(type, value);
}

// Merges rather than replaces: a kind that other lacks keeps its entry here.
void Defence::Set(const Defence& other) {
    MinLimit = other.MinLimit;
    MaxLimit = other.MaxLimit;
    // In an empty target, two entries of one kind end as one with the later value, the one
    // GetValue reports for other.
    for (const DefencePrimitive& entry : other.defencePrimitives) SetValue(entry.DamageType, entry.DefenceMultiplier);
}

void Defence::Add(const Defence& other) {
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    for (const DefencePrimitive& entry : other.defencePrimitives) {
        // With limits of 0 to 1 on both sides, the sum's upper limit is 2, so 0.7 plus 0.6 is
        // stored as 1.3 and not cut to 1.
        SetValue(entry.DamageType, GetValue(entry.DamageType) + entry.DefenceMultiplier);
    }
}

void Defence::Sub(const Defence& other) {
    // The limits grow as in Add; OnHit clamps the multiplier it uses.
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    for (const DefencePrimitive& entry : other.defencePrimitives) {
        // With lower limits of 0, taking 0.5 from 0.3 stores 0. A kind missing here counts as 0
        // and gains an entry.
        SetValue(entry.DamageType, GetValue(entry.DamageType) - entry.DefenceMultiplier);
    }
}

bool Defence::HasDuplicateEntries() const {
    for (std::size_t i = 0; i < defencePrimitives.size(); ++i) {
        for (std::size_t j = i + 1; j < defencePrimitives.size(); ++j) {
            if (defencePrimitives[i].DamageType == defencePrimitives[j].DamageType) return true;
        }
    }
    return false;
}

Defence operator+(const Defence& a, const Defence& b) {
    Defence result;
    result.Set(a);
    result.Add(b);
    return result;
}

Defence operator-(const Defence& a, const Defence& b) {
    Defence result;
    result.Set(a);
    result.Sub(b);
    return result;
}

Defence operator*(const Defence& a, float k) {
    Defence result;
    result.Set(a);
    for (Defence::DefencePrimitive& entry : result.defencePrimitives) {
        // Written directly, so it needs its own clamp: with limits of 0 to 1, 0.6 times 2 is
        // stored as 1.
        entry.DefenceMultiplier = engine::Mathf::Clamp(entry.DefenceMultiplier * k, result.MinLimit, result.MaxLimit);
    }
    return result;
}

void Defence::DefencePrimitive::Describe(engine::TypeBuilder<DefencePrimitive>& t) {
    t.Field("DamageType", &DefencePrimitive::DamageType);
    t.Field("DefenceMultiplier", &DefencePrimitive::DefenceMultiplier);
}

void Defence::Describe(engine::TypeBuilder<Defence>& t) {
    t.Field("defencePrimitives", &Defence::defencePrimitives);
    t.Field("MinLimit", &Defence::MinLimit);
    t.Field("MaxLimit", &Defence::MaxLimit);
}

}  // namespace Game::Character::CharacterController

ENGINE_TYPE(Game::Character::CharacterController::Defence::DefencePrimitive, void)
ENGINE_TYPE(Game::Character::CharacterController::Defence, void)
