/*
 * Passes a scale on to the item's animator, which Awake looks up on the same object when content
 * assigns none.
 */
#include "ui/scoll_shrink_item.h"

#include "platform/scene/game_object.h"

namespace tw {

void ScollShrinkItem::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("anim", anim);
}

void ScollShrinkItem::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

void ScollShrinkItem::SetScale(float scale) {
    if (!gameObject()->activeInHierarchy()) return;
    if (Animator* a = anim.get()) a->SetFloat("Scale", scale);
}

}  // namespace tw
