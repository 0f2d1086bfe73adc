#pragma once
// The HUD coin counter's bounce: its animator, registered class-wide before its first frame, plays
// "Pop" whenever the balance changes.
#include "platform/anim/animator.h"

namespace tw {

class CoinAnimation : public Behaviour {
public:
    static inline Ref<Animator> m_anim;

    // Plays "Pop" on the registered counter, when there is one.
    static void Pop();

    void Start() override;
};

}  // namespace tw
