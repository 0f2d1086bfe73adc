/*
 * Passes published trigger names to an animator while the object is active.
 */
#include "ui/animation_field.h"

#include "platform/scene/game_object.h"

namespace tw {

void AnimationField::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
}

void AnimationField::OnEnable() {
    // Looked up on each enable, because OnDisable drops the reference.
    anim = GetComponent<Animator>();
    RegisterDisplayField(this, anim.get(), type);
}

void AnimationField::OnDisable() {
    anim = nullptr;
    UnRegisterDisplayField(this, type);
}

void AnimationField::UpdateField(const std::string& value) {
    if (value.empty()) return;  // nothing published yet
    // Without an animator on the object, a published name has no effect.
    if (Animator* a = anim.get()) a->SetTrigger(value);
}

void AnimationField::HideField() { gameObject()->SetActive(false); }

void AnimationField::ShowField() { gameObject()->SetActive(true); }

}  // namespace tw
