#pragma once
// As RecycleStack, first in first out: the copy hidden longest is reused first.
#include "util/recycle_pile.h"

namespace tw {

class RecycleQueue : public RecyclePile {
public:
    RecycleQueue() : RecyclePile(Order::FirstInFirstOut, "RecycleQueue") {}
};

}  // namespace tw
