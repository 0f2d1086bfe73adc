#pragma once
// Places children in a row: padding, spacing, child alignment; sizes from layout elements.
#include "platform/gui/rect_transform.h"

namespace tw {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
TW_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight)

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Fields(FieldVisitor& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

// Sizes a child asks of its layout group; negative means "not set".
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void Fields(FieldVisitor& v) override;
};

class HorizontalLayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    // Places the active children now (the layout pass calls it every frame, before drawing).
    void SetLayout();
    // Width the row needs: padding, spacing and each child's preferred width.
    float PreferredWidth() const;
    void Fields(FieldVisitor& v) override;

private:
    struct Item {
        RectTransform* rect;
        float width, height, flex;
    };
    std::vector<Item> Items() const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };
TW_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

// Grows a layout group's rectangle to what its row needs.
class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();  // the layout pass calls it before the groups place their children
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
