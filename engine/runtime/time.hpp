#pragma once
// The frame clock. With a fixed step (headless runs and tests) every value is
// simulated, real time included, so the same inputs give the same run.

#include <cstdint>

namespace Engine::Time {

// Scaled seconds since the previous frame.
float Delta();
float UnscaledDelta();
// Scaled seconds since the runtime started.
double Elapsed();
// Seconds since start-up, unaffected by the time scale.
double RealtimeSinceStartup();
std::int64_t FrameCount();
float Scale();
void SetScale(float scale);
// Length of one physics step.
float FixedDelta();

}  // namespace Engine::Time
