#pragma once
// The engine's shared random generator. The engine may seed it (the command
// line's --seed) so that a run can be repeated; game code never seeds it.
// Results are the same on every platform for the same seed.

#include <cstdint>

namespace Engine::Random {

void Seed(std::uint64_t seed);
// An integer in [min, maxExclusive); min when the range is empty.
int Range(int min, int maxExclusive);
// A float in [min, max].
float Range(float min, float max);
// A float in [0, 1].
float Value();

}  // namespace Engine::Random
