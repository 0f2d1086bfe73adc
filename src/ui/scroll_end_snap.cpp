/*
 * Works out the cell pitch at start, then answers the end of each drag with a coroutine that waits
 * for the fling to fade and slides the row to the place SnapTarget picks. snap_ holds that
 * coroutine: a new drag stops it, and the coroutine clears the handle on each of its ways out.
 */
#include "ui/scroll_end_snap.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {

// Rounds to the nearest whole number, halves to the even neighbour.
float RoundHalfEven(float v) {
    // 2.5 gives 2 and 3.5 gives 4; -1.5 has floor -2 and fraction 0.5, and stays at -2 because
    // that is even.
    const float down = std::floor(v);
    const float frac = v - down;
    if (frac > 0.5f) return down + 1;
    if (frac < 0.5f) return down;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1;
}

}  // namespace

void ScrollEndSnap::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("layoutInfo", layoutInfo);
    v("intervals", intervals);
}

// A catalogue size of zero still counts as an answer; only an unset function or a negative result
// falls back to counting children.
int ScrollEndSnap::CellCount() const {
    if (catalogueSize)
        if (const int n = catalogueSize(); n >= 0) return n;
    int n = 0;
    if (HorizontalLayoutGroup* layout = layoutInfo.get())
        for (Transform* child : layout->transform()->children())
            if (child->gameObject()->activeSelf()) ++n;
    return n;
}

void ScrollEndSnap::Start() {
    HorizontalLayoutGroup* layout = layoutInfo.get();
    RectTransform* rect = layout ? layout->GetComponent<RectTransform>() : nullptr;
    const int n = CellCount();
    if (!rect || n <= 0) return;
    // A row 1000 wide with 50 of padding on each side and 9 cells has a pitch of 100. Without a
    // row or cells the loaded value stays.
    intervals = (rect->rect().width - layout->padding.left - layout->padding.right) / static_cast<float>(n);
}

float ScrollEndSnap::SnapTarget(float start, int count, float intervals, float spacing) {
    if (count <= 0 || intervals == 0.0f) return start;
    int index = static_cast<int>(RoundHalfEven(start / intervals));
    const int half = count / 2;
    // Index 0 puts the row at anchored x 0. Five cells allow -2 to 2, six cells also -2 to 2,
    // before the half step below.
    if (count % 2 == 1)
        index = std::clamp(index, -half, half);
    else
        index = std::clamp(index, -half + 1, half - 1);
    float target = static_cast<float>(index) * intervals;
    if (count % 2 == 0 && spacing != 0.0f) {
        // An even row centres between two cells: half a step towards the nearer gap.
        const float steps = std::fabs(start) / spacing;
        // With six cells and both pitch and spacing 100, a start of 125 rounds to 100, has f = 25
        // and gains 50; 175 rounds to 200, has f = 75 and loses 50. Both rest at 150.
        const int f = static_cast<int>((steps - std::floor(steps)) * 100.0f);
        if (start > 0)
            target += f >= 50 ? -spacing / 2 : spacing / 2;
        else
            target += f < 50 ? -spacing / 2 : spacing / 2;
    }
    return target;
}

void ScrollEndSnap::OnBeginDrag(PointerEventData&) {
    StopCoroutine(snap_);
    snap_ = {};
}

void ScrollEndSnap::OnEndDrag(PointerEventData&) {
    StopCoroutine(snap_);
    snap_ = StartCoroutine(Snap());
}

Sequence ScrollEndSnap::Snap() {
    ScrollRect* scroll = GetComponent<ScrollRect>();
    HorizontalLayoutGroup* layout = layoutInfo.get();
    RectTransform* row = layout ? layout->GetComponent<RectTransform>() : nullptr;
    if (!scroll || !row) {
        snap_ = {};
        co_return;
    }
    // The scroll view and the row may go away during the waits, so they are held as Refs and
    // tested again after resuming.
    Ref<ScrollRect> scrollRef(scroll);
    Ref<RectTransform> rowRef(row);
    // Let a fast fling run out first.
    float speed = std::fabs(scroll->velocity().x);
    float position = scroll->horizontalNormalizedPosition();
    float timer = 0.0f;
    // The position needs a frame to change: compared at once it would equal itself and end the
    // loop before the fling had run.
    co_await WaitNextFrame{};
    while (scrollRef && speed > 100.0f && scrollRef->horizontalNormalizedPosition() != position) {
        position = scrollRef->horizontalNormalizedPosition();
        speed = std::fabs(scrollRef->velocity().x);
        co_await WaitNextFrame{};
    }
    if (!scrollRef || !rowRef || !layoutInfo) {
        snap_ = {};
        co_return;
    }
    const Vector2 at = rowRef->anchoredPosition();
    const float start = at.x;
    const float target = SnapTarget(start, CellCount(), intervals, layoutInfo->spacing);
    scrollRef->StopMovement();
    // The timer gains five per second, so the slide takes about a fifth of a second. Movement is
    // stopped on each step so that leftover scroll velocity does not pull against it.
    while (timer < 1.0f && rowRef) {
        timer += Time::deltaTime * 5.0f;
        // Capped at the target: the last step lands on it rather than past it.
        const float t = std::min(timer, 1.0f);
        rowRef->SetAnchoredPosition({start + (target - start) * t, rowRef->anchoredPosition().y});
        if (scrollRef) scrollRef->StopMovement();
        co_await WaitNextFrame{};
    }
    snap_ = {};
}

}  // namespace tw
