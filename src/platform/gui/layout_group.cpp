/*
 * Arranges active children from left to right. Items gathers the children that take part and the
 * size each one asks for; PreferredWidth adds those up, and SetLayout shares out spare width and
 * writes anchors, sizes and positions into the children. ContentSizeFitter::Fit sets the group's
 * own width from PreferredWidth, so it has to run before SetLayout, which reads that width.
 */
#include "platform/gui/layout_group.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace tw {

void LayoutElement::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
}

// Built afresh on each call, in child order. A disabled LayoutElement is treated as absent: the
// child keeps its place and its current size.
std::vector<HorizontalLayoutGroup::Item> HorizontalLayoutGroup::Items() const {
    std::vector<Item> items;
    for (Transform* t : transform()->children()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) continue;
        RectTransform* r = RectTransformOf(g);
        if (!r) continue;
        auto* e = g->GetComponent<LayoutElement>();
        if (e && e->enabled() && e->ignoreLayout) continue;
        Rect rr = r->rect();
        float w = rr.width, h = rr.height, flex = 0;
        if (e && e->enabled()) {
            // A negative preferred size falls back to the minimum, and an unset minimum to 0:
            // preferred -1 with minimum 40 gives 40. Without child control the current size
            // stands.
            if (childControlWidth) w = e->preferredWidth >= 0 ? e->preferredWidth : std::max(e->minWidth, 0.0f);
            if (childControlHeight) h = e->preferredHeight >= 0 ? e->preferredHeight : std::max(e->minHeight, 0.0f);
            // Unset is -1, which would distort flexTotal if it were added as it is.
            flex = std::max(e->flexibleWidth, 0.0f);
        }
        items.push_back({r, w, h, flex});
    }
    return items;
}

float HorizontalLayoutGroup::PreferredWidth() const {
    auto items = Items();
    float w = padding.left + padding.right;
    // Spacing goes before each child but the first: widths 50 and 30, spacing 10 and padding 5 + 5
    // give 100.
    for (size_t i = 0; i < items.size(); ++i) w += items[i].width + (i ? spacing : 0);
    return w;
}

void HorizontalLayoutGroup::SetLayout() {
    RectTransform* self = RectTransformOf(gameObject());
    if (!self) return;
    auto items = Items();
    if (items.empty()) return;
    Rect area = self->rect();
    float innerW = area.width - padding.left - padding.right;
    float innerH = area.height - padding.top - padding.bottom;
    float used = 0, flexTotal = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        used += items[i].width + (i ? spacing : 0);
        flexTotal += items[i].flex;
    }
    float extra = innerW - used;
    if (extra > 0 && (childControlWidth || childForceExpandWidth)) {
        for (auto& it : items) {
            // With flex 1 and 3, an extra of 80 is split 20 and 60. If no child is flexible, force
            // expand gives equal shares; otherwise nothing is added.
            float share = flexTotal > 0 ? it.flex / flexTotal : (childForceExpandWidth ? 1.0f / items.size() : 0.0f);
            it.width += extra * share;
        }
        extra = 0;
    }
    // The enum runs row by row in threes, so its order matters: MiddleRight is 5, giving col 2 and
    // row 1. Halved, these become the share of free space placed before the content.
    int col = static_cast<int>(childAlignment) % 3;  // left, centre, right
    int row = static_cast<int>(childAlignment) / 3;  // upper, middle, lower
    float x = padding.left + (extra > 0 ? extra * (col * 0.5f) : 0.0f);
    for (auto& it : items) {
        // Force expand wins and fills the inner height; otherwise the item's own height is used,
        // controlled or not.
        float h = childForceExpandHeight || childControlHeight ? (childForceExpandHeight ? innerH : it.height) : it.height;
        float freeH = innerH - h;
        float y = padding.top + (freeH > 0 ? freeH * (row * 0.5f) : 0.0f);
        RectTransform* r = it.rect;
        // Children hang from the top-left corner of the group.
        r->SetAnchors({0, 1}, {0, 1});
        // Sizes are worked out from the current anchors, so this must follow SetAnchors.
        if (childControlWidth || childForceExpandWidth) r->SetSizeWithCurrentAnchors(true, it.width);
        if (childControlHeight || childForceExpandHeight) r->SetSizeWithCurrentAnchors(false, h);
        // The position is that of the pivot, and y is negated because it is measured downwards
        // here. With x 10, width 40, y 5, height 20 and a central pivot, the result is (30, -15).
        r->SetAnchoredPosition({x + it.width * r->pivot.x, -(y + h * (1.0f - r->pivot.y))});
        x += it.width + spacing;
    }
}

void HorizontalLayoutGroup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("padding", padding);
    v("spacing", spacing);
    v("childAlignment", childAlignment);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
}

void ContentSizeFitter::Fit() {
    RectTransform* self = RectTransformOf(gameObject());
    auto* group = GetComponent<HorizontalLayoutGroup>();
    // Needs both a rectangle and a row group on the same object; without either, nothing changes.
    if (!self || !group) return;
    if (horizontalFit == FitMode::PreferredSize) self->SetSizeWithCurrentAnchors(true, group->PreferredWidth());
}

void ContentSizeFitter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
}

}  // namespace tw
