/*
 * Registers one flash object and plays animator states on it by name, unless reduced motion is on.
 */
#include "core/camera/white_flash.h"

#include "access/accessibility.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

void WhiteFlash::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("m_anim", m_anim);
}

void WhiteFlash::Methods(MethodTable& m) { m.Add("Play", &WhiteFlash::Play); }

void WhiteFlash::Awake() {
    instance = this;
    // An animator assigned through the fields wins; the search is only a fallback.
    if (!m_anim) m_anim = GetComponentInChildren<Animator>(true);
}

void WhiteFlash::OnDestroy() {
    // Awake replaces instance unconditionally, so an older flash must not clear a newer one's
    // registration.
    if (instance == this) instance = nullptr;
}

void WhiteFlash::Play(std::string anim) {
    if (Accessibility::ReducedMotion()) return;  // no full-screen flash with reduced motion
    Animator* animator = m_anim.get();
    if (!animator) {
        Debug::LogWarning("WhiteFlash on '" + gameObject()->name() + "' has no Animator to play '" + anim + "'");
        return;
    }
    animator->Play(anim, 0, 0.0f);
}

}  // namespace tw
