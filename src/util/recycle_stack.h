#pragma once
// Hidden copies of one template kept for reuse, last in first out (coins, emoji, hit effects,
// popup fades, and every pool of PoolManager).
#include "util/recycle_pile.h"

namespace tw {

class RecycleStack : public RecyclePile {
public:
    RecycleStack() : RecyclePile(Order::LastInFirstOut, "RecycleStack") {}
};

}  // namespace tw
