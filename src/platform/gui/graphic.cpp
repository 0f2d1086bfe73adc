/*
 * Multiplies a graphic's colour by its state tint and its alpha by the group fades above it,
 * afresh on each call.
 */
#include "platform/gui/graphic.h"

#include "platform/scene/scene.h"

namespace tw {

Color Graphic::DrawColor() const {
    Color c = color * tint_;
    c.a *= EffectiveGroup(gameObject()).alpha;
    return c;
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("color", color);
    v("raycastTarget", raycastTarget);
}

}  // namespace tw
