#pragma once
// The one shared random generator. Seeded from --seed, or randomly.
#include <cstdint>

namespace tw::Random {

void InitState(uint64_t seed);
uint64_t Seed();  // the seed in force
// Integers in [min, max): max is excluded; an empty range gives min.
int Range(int min, int max);
// Floats in [min, max]: both ends included.
float Range(float min, float max);
float Value();  // [0, 1], both ends included
uint64_t Next();

}  // namespace tw::Random
