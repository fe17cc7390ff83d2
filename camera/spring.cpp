#include "camera/spring.h"

void Spring::Setup(float mass_, float distance_, float springStrength, float damping_) {
    mass = mass_;
    distance = distance_;
    springConstant = springStrength;
    damping = damping_;
    velocity = 0.0f;
}

float Spring::Calculate(float dt) {
    springForce = -springConstant * distance - velocity * damping;
    // Without mass the force has nothing to move: the spring stays put rather than turning to NaN.
    acceleration = mass > 0.0f ? springForce / mass : 0.0f;
    velocity += dt * acceleration;
    distance += dt * velocity;
    return distance;
}
