/*
 * Funnels engine callbacks into one overridable trigger: each passes its bit to CheckEvent, which
 * tests the configured mask and the played mark. Disabling fires nothing and at most clears that
 * mark.
 */
#include "util/on_event.h"

namespace tw {

void OnEvent::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("animationPlayTimes", animationPlayTimes);
    v("onceOff", onceOff);
    v("shouldResetOnDisable", shouldResetOnDisable);
    v("hasplayed", hasplayed);
}

void OnEvent::CheckEvent(int time) {
    // A combined time needs all its bits: mask 65 (Awake and OnEnable) accepts 1, 64 or 65 but
    // refuses 3, because 65 & 3 is 1.
    if (hasplayed || (animationPlayTimes & time) != time) return;
    // Marked before the trigger runs, so an event raised from inside it already finds the mark.
    if (onceOff) hasplayed = true;
    OnEventTrigger();
}

void OnEvent::Fire(AnimationTiming event) { CheckEvent(static_cast<int>(event)); }

void OnEvent::Awake() { Fire(AnimationTiming::Awake); }
void OnEvent::Start() { Fire(AnimationTiming::Start); }
void OnEvent::OnEnable() { Fire(AnimationTiming::OnEnable); }
void OnEvent::OnDisable() {
    if (shouldResetOnDisable) hasplayed = false;
}
void OnEvent::OnCollisionEnter2D(Collision2D&) { Fire(AnimationTiming::OnCollisionEnter); }
void OnEvent::OnCollisionExit2D(Collision2D&) { Fire(AnimationTiming::OnCollisionExit); }
void OnEvent::OnTriggerEnter2D(Collider2D&) { Fire(AnimationTiming::OnTriggerEnter); }
void OnEvent::OnTriggerExit2D(Collider2D&) { Fire(AnimationTiming::OnTriggerExit); }

}  // namespace tw
