#pragma once
// How Rigidbody::AddForce applies a vector. Force and Acceleration act over
// the next physics step (continuous: the effect scales with the step length);
// Impulse and VelocityChange change the velocity at once.

namespace Engine {

enum class ForceMode : int {
    Force = 0,           // mass-dependent, over the step: dv = F / m * dt
    Acceleration = 5,    // mass-independent, over the step: dv = a * dt
    Impulse = 1,         // mass-dependent, instant: dv = J / m
    VelocityChange = 2,  // mass-independent, instant: dv = v
};

}  // namespace Engine
