#pragma once
// A character carousel that comes to rest on a cell: once a drag ends and the fling has slowed
// (or stopped), the row eases to the nearest cell centre (between two centres for an even count).
#include <functional>

#include "platform/gui/event_system.h"
#include "platform/gui/layout_group.h"
#include "platform/gui/scroll_rect.h"

namespace tw {

class ScrollEndSnap : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
public:
    Ref<HorizontalLayoutGroup> layoutInfo;  // one cell per character
    float intervals = 0.0f;                 // cell pitch, interface units
    // Cells in the row: the character catalogue's size when the game has one, else the layout's
    // active children.
    int CellCount() const;
    // The catalogue's size, or a negative number while there is none (set by the round's roster).
    static inline std::function<int()> catalogueSize;

    // Where a row at anchored x `start` comes to rest, for `count` cells of pitch `intervals`
    // and layout spacing `spacing`.
    static float SnapTarget(float start, int count, float intervals, float spacing);

    void Start() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void Fields(FieldVisitor& v) override;

    bool snapping() const { return static_cast<bool>(snap_); }

private:
    Sequence Snap();
    SequenceHandle snap_;
};

}  // namespace tw
