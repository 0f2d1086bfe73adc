#pragma once
// An always-active host for timed sequences that must outlive their caller: objects that may be
// hidden (a character record, a habitat) start their sequences on CoroutineTarget::Inst.
#include "platform/scene/component.h"

namespace tw {

class CoroutineTarget : public Behaviour {
public:
    // The newest one; null once it is destroyed.
    static inline CoroutineTarget* Inst = nullptr;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace tw
