/*
 * Fits the interface to notched screens. The first SetUIOffsets call with a valid size settles the
 * orientation and whether the screen is notched in state shared by the instances; on a notched
 * screen each instance then adjusts its canvas scaler and shrinks its own rectangle, and the
 * master also publishes the safe-area margins. Where the orientation can swap, LateUpdate polls
 * the screen and runs the layout again. Without a notch, the screen size is recorded and nothing
 * is moved.
 */
#include "shell/notch_layout.h"

#include <algorithm>

#include "platform/gui/canvas.h"
#include "platform/gui/rect_transform.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace tw {

void NotchLayout::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("isMaster", isMaster);
    v("orientationCanSwap", orientationCanSwap);
    v("footerPadding", footerPadding);
    v("eyebrowPadding", eyebrowPadding);
}

// Clearing initComplete makes the next SetUIOffsets decide orientation and notch afresh.
void NotchLayout::ResetClassState() {
    initComplete = iPhoneX = isLandscape = false;
    screenWidth = screenHeight = 0;
    oneOverScreenWidth = oneOverScreenHeight = 0;
    SafeArea::left = SafeArea::right = SafeArea::top = SafeArea::bottom = 0;
}

// Gives the same result in either orientation: 1000 x 2000 and 2000 x 1000 are both 2.0. A valid
// size yields at least 1, so 0 stands apart as the answer for an invalid one.
float NotchLayout::Ratio(int width, int height) {
    if (width <= 0 || height <= 0) return 0.0f;
    const float longSide = static_cast<float>(std::max(width, height));
    const float shortSide = static_cast<float>(std::min(width, height));
    return longSide / shortSide;
}

bool NotchLayout::IsPosInSafeZone(Vector2 p) {
    if (!iPhoneX || screenWidth <= 0 || screenHeight <= 0) return true;
    // Pixels become fractions of the screen, the unit of the margins: x = 500 on a width of 1000
    // is 0.5. In landscape the two margins trade axes.
    const float x = p.x * oneOverScreenWidth, y = p.y * oneOverScreenHeight;
    if (isLandscape)
        return x > safeMarginTopBottom && x < 1 - safeMarginTopBottom && y > safeMarginLeftRight &&
               y < 1 - safeMarginLeftRight;
    return x > safeMarginLeftRight && x < 1 - safeMarginLeftRight && y > safeMarginTopBottom &&
           y < 1 - safeMarginTopBottom;
}

void NotchLayout::Awake() { SetUIOffsets(Screen::width, Screen::height); }

void NotchLayout::SetUIOffsets(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Runs once; later changes of orientation come from the master in LateUpdate.
    if (!initComplete) {
        initComplete = true;
        isLandscape = width > height;
        iPhoneX = IsNotched(width, height);
    }
    screenWidth = width;
    screenHeight = height;
    oneOverScreenWidth = 1.0f / static_cast<float>(width);
    oneOverScreenHeight = 1.0f / static_cast<float>(height);
    localIsLandscape_ = isLandscape;
    if (!iPhoneX) return;
    CanvasScaler* scaler = GetComponentInParent<CanvasScaler>();
    if (scaler) {
        // Match the short side, with the reference's long side along the screen's long axis.
        scaler->matchWidthOrHeight = isLandscape ? 1.0f : 0.0f;
        const Vector2 ref = scaler->referenceResolution;
        // Sorting the sides first makes this repeatable, so several instances under one scaler, or
        // a rerun, reach the same result: 1080 x 1920 becomes 1920 x 1080 in landscape and stays
        // so.
        const float longRef = std::max(ref.x, ref.y), shortRef = std::min(ref.x, ref.y);
        scaler->referenceResolution = isLandscape ? Vector2{longRef, shortRef} : Vector2{shortRef, longRef};
    }
    if (isMaster) {
        // In screen pixels: the interface units scaled as the canvas scales them.
        const float scale = scaler ? scaler->ScaleFor({static_cast<float>(width), static_cast<float>(height)}) : 1.0f;
        // Clears the margins of the other axis, which would otherwise survive a rotation.
        SafeArea::left = SafeArea::right = SafeArea::top = SafeArea::bottom = 0;
        if (isLandscape) {
            SafeArea::left = eyebrowPadding * scale;
            SafeArea::right = footerPadding * scale;
        } else {
            SafeArea::top = eyebrowPadding * scale;
            SafeArea::bottom = footerPadding * scale;
        }
    }
    RectTransform* rect = GetComponent<RectTransform>();
    // The flag stops a repeated call from taking the padding off twice. Objects with a
    // SafeAreaFitter are left alone.
    if (!rect || shrunk_ || GetComponent<SafeAreaFitter>()) return;
    shrunk_ = true;
    const float c = -eyebrowPadding - footerPadding;
    // With an eyebrow of 80 and a footer of 40, the size shrinks by 120 and the offset is -20. In
    // portrait, with a centred pivot, the top edge comes down by 80 and the bottom edge rises by
    // 40.
    const float offset = (footerPadding - eyebrowPadding) * 0.5f;
    Vector2 size = rect->sizeDelta(), at = rect->anchoredPosition();
    if (isLandscape) {
        size.x += c;
        at.x += offset;
    } else {
        size.y += c;
        at.y += offset;
    }
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
}

void NotchLayout::LateUpdate() {
    if (!orientationCanSwap || Time::frameCount % 45 != 0) return;
    screenWidth = Screen::width;
    screenHeight = Screen::height;
    // The master alone updates the shared orientation; each instance notices the change against
    // its own copy. One that runs before the master in this frame catches up at the next poll, 45
    // frames later.
    if (isMaster) isLandscape = Screen::width > Screen::height;
    if (isLandscape != localIsLandscape_) {
        shrunk_ = false;
        SetUIOffsets(Screen::width, Screen::height);
    }
}

}  // namespace tw
