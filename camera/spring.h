// A damped spring stepped with semi-implicit Euler: the camera effects bounce the camera on it.
#pragma once

class Spring {
public:
    // Sets the parameters and stops the spring.
    void Setup(float mass, float distance, float springStrength, float damping);
    void AddForce(float force) { velocity += force; }
    // One step of dt; returns the new distance. A massless spring does not move.
    float Calculate(float dt);

    float mass = 0.0f;
    float distance = 0.0f;
    float springConstant = 0.0f;
    float damping = 0.0f;
    float acceleration = 0.0f;
    float velocity = 0.0f;
    float springForce = 0.0f;
};
