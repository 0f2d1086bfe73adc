/*
 * Publishes the latest instance to wake; destroying an older one leaves the pointer alone.
 */
#include "util/coroutine_target.h"

namespace tw {

void CoroutineTarget::Awake() { Inst = this; }

void CoroutineTarget::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

}  // namespace tw
