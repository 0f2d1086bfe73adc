/*
 * Keeps the list of enabled canvases and lays out their trees. UpdateLayout sizes, scales and
 * centres a root rectangle over the screen or a camera's viewport, applies the safe-area insets,
 * then runs the fitters and rows below it; a world-space canvas skips straight to that last step.
 * Group state is not stored: EffectiveGroup works it out from the parent chain on each call.
 */
#include "platform/gui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/layout_group.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

// The search starts at the parent so that this canvas cannot find itself.
bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

void Canvas::OnEnable() { Canvases().push_back(this); }
// Erasing keeps the others in order, which hit testing relies on for canvases with equal
// sortingOrder.
void Canvas::OnDisable() {
    auto& all = Canvases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Canvas::UpdateLayout(Vector2 screen) {
    RectTransform* root = RectTransformOf(gameObject());
    if (!root || renderMode == CanvasRenderMode::WorldSpace) {
        if (root) LayoutChildren();
        return;
    }
    // A camera canvas covers its camera's viewport: screen points stay window pixels (y up).
    Vector2 origin{0, 0};
    // A camera that is missing, disabled or has an empty viewport leaves the full screen size in
    // use.
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera)
        if (GameObject* g = worldCamera.get())
            if (auto* cam = g->GetComponent<Camera>(); cam && cam->isActiveAndEnabled()) {
                Rect pr = cam->pixelRect();
                if (pr.width > 0 && pr.height > 0) {
                    origin = {pr.x, pr.y};
                    screen = {pr.width, pr.height};
                }
            }
    auto* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
    // A constant scaleFactor can be zero or negative, and the size below is divided by it.
    if (scaleFactor_ <= 0.0f) scaleFactor_ = 1.0f;
    root->anchorMin = root->anchorMax = {0, 0};
    root->pivot = {0.5f, 0.5f};
    // Size and scale cancel out: a 540x960 screen at factor 0.5 gives a 1080x1920 root, drawn at
    // half size and centred on (270, 480).
    root->SetRootSize(screen / scaleFactor_);
    Transform* t = transform();
    t->SetLocalPosition({origin.x + screen.x * 0.5f, origin.y + screen.y * 0.5f, 0.0f});
    t->SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
    t->SetLocalRotation(Quaternion::identity());
    // Walked in place: this runs every frame and must not build lists.
    gameObject()->ForEachComponentInChildren<SafeAreaFitter>(false, [screen](SafeAreaFitter* f) { f->Apply(screen); });
    LayoutChildren();
}

// Needs a RectTransform on this object; UpdateLayout checks for one before both calls.
void Canvas::LayoutChildren() {
    RectTransform* root = RectTransformOf(gameObject());
    root->ApplyLayout();
    // Sizes first, then rows, then everything again with the rows in place.
    gameObject()->ForEachComponentInChildren<ContentSizeFitter>(false, [](ContentSizeFitter* f) {
        if (f->enabled()) f->Fit();
    });
    gameObject()->ForEachComponentInChildren<HorizontalLayoutGroup>(false, [](HorizontalLayoutGroup* g) {
        if (g->enabled()) g->SetLayout();
    });
    root->ApplyLayout();
}

void Canvas::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("worldCamera", worldCamera);
    v("planeDistance", planeDistance);
}

// Blending logarithms lets doubling and halving cancel: with a 1080x1920 reference, a 2160x960
// screen gives w = 1 and h = -1, so a match of 0.5 yields 2^0 = 1, where a plain average would
// give 1.25.
float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(w + (h - w) * m);
}

void CanvasScaler::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("uiScaleMode", uiScaleMode);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("scaleFactor", scaleFactor);
}

void CanvasGroup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

// Starts at the object's own group, so two nested alphas of 0.5 give 0.25. A group that ignores
// its parents still applies its own values before the walk stops; a disabled one is passed over,
// that flag included. Null gives the defaults.
GroupState EffectiveGroup(const GameObject* g) {
    GroupState s;
    for (const Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
        const auto* group = t->gameObject()->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        s.alpha *= group->alpha;
        s.interactable = s.interactable && group->interactable;
        s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        if (group->ignoreParentGroups) break;
    }
    return s;
}

void SafeAreaFitter::Apply(Vector2 screen) {
    RectTransform* r = RectTransformOf(gameObject());
    if (!r || screen.x <= 0 || screen.y <= 0) return;
    // Anchors are fractions, so the canvas scale does not matter: a bottom inset of 96 on a height
    // of 1920 puts the lower anchor at 0.05. Zero offsets then pin the edges to the anchors.
    r->SetAnchors({SafeArea::left / screen.x, SafeArea::bottom / screen.y},
                  {1.0f - SafeArea::right / screen.x, 1.0f - SafeArea::top / screen.y});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
}

}  // namespace tw
