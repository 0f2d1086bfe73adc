#pragma once
// The root of an interface: a canvas in screen space on top of the world (or drawn by a camera),
// scaled from a reference resolution, with group fades that children inherit.
#include <vector>

#include "platform/gui/rect_transform.h"

namespace tw {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
TW_ENUM(CanvasRenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Behaviour {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Ref<GameObject> worldCamera;  // the camera object of a ScreenSpaceCamera canvas
    float planeDistance = 100.0f;

    float scaleFactor() const { return scaleFactor_; }
    // Sizes the root to the screen (less the safe-area insets when asked), then lays out the tree.
    void UpdateLayout(Vector2 screenSize);

    static const std::vector<Canvas*>& All();  // enabled canvases, in the order they came
    bool isRootCanvas() const;                  // not nested inside another canvas
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    void LayoutChildren();
    float scaleFactor_ = 1.0f;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
TW_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;  // 0 = match width, 1 = match height, between = a blend
    float scaleFactor = 1.0f;         // for ConstantPixelSize

    // The factor for a screen: the log-average of the width and height ratios.
    float ScaleFor(Vector2 screenSize) const;
    void Fields(FieldVisitor& v) override;
};

// Fades a subtree and decides whether it takes touches. Children multiply their parents' alpha
// and need every parent to be interactable and to block touches, up to a group that ignores
// its parents.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void Fields(FieldVisitor& v) override;
};

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroup(const GameObject* g);

// Screen insets for notched screens, in screen pixels; the app sets them.
struct SafeArea {
    static inline float left = 0, right = 0, top = 0, bottom = 0;
};

// Keeps its rectangle inside the safe area of the screen (stretches to it).
class SafeAreaFitter : public Behaviour {
public:
    void Apply(Vector2 screenSize);
};

}  // namespace tw
