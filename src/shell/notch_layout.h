#pragma once
// The layout for tall screens with a notch: a screen whose long side is more than 1.8 times its
// short side counts as notched, and the interface keeps clear of the notch ("eyebrow") and of the
// home bar ("footer") along the long axis. The master instance sets the safe-area insets every
// panel's SafeAreaFitter keeps to; each instance also shrinks its own rectangle when it is not
// fitted to the safe area already. With orientationCanSwap it looks again every 45 frames.
#include "platform/base/vector.h"
#include "platform/scene/component.h"

namespace tw {

class NotchLayout : public Behaviour {
public:
    static constexpr float safeMarginTopBottom = 0.04f;
    static constexpr float safeMarginLeftRight = 0.036f;
    static constexpr float kNotchRatio = 1.8f;

    bool isMaster = false;
    bool orientationCanSwap = false;
    float footerPadding = 40.0f;   // interface units
    float eyebrowPadding = 90.0f;

    static inline bool initComplete = false;
    static inline bool iPhoneX = false;  // the screen is notched
    static inline bool isLandscape = false;
    static inline int screenWidth = 0, screenHeight = 0;
    static inline float oneOverScreenWidth = 0, oneOverScreenHeight = 0;

    // Long side over short side.
    static float Ratio(int width, int height);
    static bool IsNotched(int width, int height) { return Ratio(width, height) > kNotchRatio; }
    static bool IsPosInSafeZone(Vector2 screenPos);
    void SetUIOffsets(int width, int height);

    void Awake() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;
    static void ResetClassState();

private:
    bool localIsLandscape_ = false;
    bool shrunk_ = false;
};

}  // namespace tw
