/*
 * Keeps one 64-bit Mersenne Twister that every draw advances, so results depend on the seed and on
 * the order of calls.
 */
#include "platform/base/random.h"

#include <random>

namespace tw::Random {
namespace {
uint64_t g_seed = std::random_device{}();
std::mt19937_64 g_rng(g_seed);
}  // namespace

void InitState(uint64_t seed) {
    g_seed = seed;
    g_rng.seed(seed);
}
uint64_t Seed() { return g_seed; }
uint64_t Next() { return g_rng(); }

// An empty range draws nothing and leaves the sequence where it was. The span is computed in 64
// bits because max - min can overflow an int.
int Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(g_rng() % span));
}

// A float holds 24-bit integers exactly, so the largest draw divides to exactly 1.
float Value() {
    // 24 random bits mapped onto [0, 1] inclusive of 1.
    return static_cast<float>(g_rng() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace tw::Random
