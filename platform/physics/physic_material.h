// Surface friction and bounce of a collider. Colliders hold their own copy, so swapping one at
// run time is an assignment: `collider->SetSharedMaterial(ice)`.
#pragma once

#include "platform/reflect.h"

namespace engine {

// How the two sides' values are combined, the higher rule winning: Average < Minimum < Multiply < Maximum.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);

    static void Describe(TypeBuilder<PhysicMaterial>& t);
    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

}  // namespace engine
