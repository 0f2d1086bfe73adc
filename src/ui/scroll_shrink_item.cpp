/*
 * Hands the scale to the animator if there is one, else sets it on all three axes of the
 * transform; a call on an inactive item changes nothing.
 */
#include "ui/scroll_shrink_item.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {

void ScrollShrinkItem::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("anim", anim);
}

void ScrollShrinkItem::SetScale(float scale) {
    if (!gameObject()->activeInHierarchy()) return;
    if (Animator* a = anim.get()) {
        a->SetFloat("Scale", scale);
        return;
    }
    transform()->SetLocalScale({scale, scale, scale});
}

}  // namespace tw
