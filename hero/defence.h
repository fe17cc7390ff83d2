// The share of each kind of hit that an entity absorbs: 0 absorbs nothing, 1 everything.
// A kind without an entry absorbs nothing. Every stored share is clamped into [MinLimit, MaxLimit].
#pragma once

#include "hero/damage_type.h"
#include "platform/reflect.h"

#include <vector>

namespace Game::Character::CharacterController {

class Defence {
public:
    class DefencePrimitive {
    public:
        DefencePrimitive() = default;
        DefencePrimitive(CharacterController::DamageType type, float multiplier)
            : DamageType(type), DefenceMultiplier(multiplier) {}

        CharacterController::DamageType DamageType = CharacterController::DamageType::Instant;
        float DefenceMultiplier = 0;

        static void Describe(engine::TypeBuilder<DefencePrimitive>& t);
    };

    std::vector<DefencePrimitive> defencePrimitives;
    float MinLimit = 0;
    float MaxLimit = 1;

    void Init(int capacity);
    // The last entry of that kind, in list order.
    float GetValue(DamageType type) const;
    // Writes the first entry of that kind, or appends one.
    void SetValue(DamageType type, float value);
    void Set(const Defence& other);
    // Both add the other's limits; Sub subtracts only the multipliers.
    void Add(const Defence& other);
    void Sub(const Defence& other);
    // True when some kind has more than one entry (GetValue and SetValue then disagree).
    bool HasDuplicateEntries() const;

    friend Defence operator+(const Defence& a, const Defence& b);
    friend Defence operator-(const Defence& a, const Defence& b);
    friend Defence operator*(const Defence& a, float k);

    static void Describe(engine::TypeBuilder<Defence>& t);
};

}  // namespace Game::Character::CharacterController
