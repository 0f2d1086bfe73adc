/*
 * Start fills the class-wide animator reference; Pop restarts the bounce through it.
 */
#include "core/coin_animation.h"

namespace tw {

void CoinAnimation::Start() { m_anim = GetComponent<Animator>(); }

void CoinAnimation::Pop() {
    if (Animator* a = m_anim.get(); a && a->isActiveAndEnabled()) a->Play("Pop", -1, 0.0f);
}

}  // namespace tw
