/*
 * Keeps one button focus for keyboard and gamepad and moves it among the buttons a touch could
 * reach. Update does the work: it presses the current focus, gathers the candidates, compares the
 * centres of their screen rectangles to choose the next one, and stores the result in a shared
 * state. Focused, FocusedPath and DrawRing only read that state, so they show what the last Update
 * decided.
 */
#include "platform/gui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/button.h"
#include "platform/gui/event_system.h"
#include "platform/gui/gui_draw.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {
namespace {

// Hiding leaves `focused` in place, so a direction pressed after a touch brings the focus back on
// the same button if it is still usable.
struct FocusState {
    Ref<GameObject> focused;
    bool shown = false;
};

FocusState& F() {
    static FocusState f;
    return f;
}

// Takes the box around the four corners, so a rotated button counts with its upright bounds. World
// units are compared with the screen size as pixels. A button partly outside passes; one wholly
// outside or without area fails.
bool ScreenRect(const Button* b, Rect& out) {
    RectTransform* r = RectTransformOf(b->gameObject());
    if (!r) return false;
    auto c = r->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return x1 > 0 && y1 > 0 && x0 < static_cast<float>(Screen::width) && y0 < static_cast<float>(Screen::height) &&
           out.width > 0 && out.height > 0;
}

bool IsUnder(const GameObject* g, const GameObject* ancestor) {
    for (const Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Whether a touch at the button's centre (clamped into the screen) would reach it.
bool Reachable(const Button* b, const Rect& r) {
    // A button hanging over the edge can have its centre outside: at x = -20 the test point moves
    // to x = 1. A hit on a child counts too, because IsUnder walks up from the object that was
    // hit.
    Vector2 c = r.center();
    c.x = std::clamp(c.x, 1.0f, static_cast<float>(Screen::width) - 1.0f);
    c.y = std::clamp(c.y, 1.0f, static_cast<float>(Screen::height) - 1.0f);
    return IsUnder(EventSystem::Raycast(c), b->gameObject());
}

bool Usable(const Button* b, Rect* rect = nullptr) {
    Rect r;
    if (!b || !b->isActiveAndEnabled() || !b->IsInteractable() || !ScreenRect(b, r)) return false;
    GroupState group = EffectiveGroup(b->gameObject());
    if (group.alpha <= 0.0f || !group.blocksRaycasts || !Reachable(b, r)) return false;
    if (rect) *rect = r;
    return true;
}

Button* FocusedButton() {
    GameObject* g = F().focused.get();
    return g ? g->GetComponent<Button>() : nullptr;
}

std::string PathOf(const GameObject* g) {
    std::string path = g->name();
    for (const Transform* p = g->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

std::vector<Button*> FocusNavigator::Candidates() {
    std::vector<Button*> out;
    Scene* scene = Scene::Current();
    if (!scene) return out;
    for (Transform* root : std::vector<Transform*>(scene->roots()))
        for (Button* b : root->gameObject()->GetComponentsInChildren<Button>())
            if (Usable(b)) out.push_back(b);
    return out;
}

// Centres within one pixel in height count as one row, where the smaller x wins: of (300, 500) and
// (100, 500.5) the second is chosen.
int FocusNavigator::First(const std::vector<Rect>& rects) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const Vector2 a = rects[i].center(), b = rects[best].center();
        if (a.y > b.y + 1.0f || (std::fabs(a.y - b.y) <= 1.0f && a.x < b.x)) best = i;
    }
    return best;
}

// With nothing in the direction the focus stays at `from`, so -1 comes back only for an empty
// list, through First.
int FocusNavigator::Step(const std::vector<Rect>& rects, int from, PadButton d) {
    if (from < 0 || from >= static_cast<int>(rects.size())) return First(rects);
    Vector2 dir{0, 0};
    switch (d) {
        case PadButton::Up: dir = {0, 1}; break;
        case PadButton::Down: dir = {0, -1}; break;
        case PadButton::Left: dir = {-1, 0}; break;
        case PadButton::Right: dir = {1, 0}; break;
        default: return from;
    }
    const Vector2 origin = rects[from].center();
    int best = -1;
    float bestScore = 0.0f;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (i == from) continue;
        const Vector2 delta = rects[i].center() - origin;
        // Going right by (100, 40) gives along = 100, across = 40 and a score of 180, so a button
        // straight ahead at 150 wins.
        const float along = delta.x * dir.x + delta.y * dir.y;
        const float across = std::fabs(delta.x * dir.y - delta.y * dir.x);
        if (along <= 1.0f) continue;
        // Within 60 degrees of the direction; off-line buttons cost twice their sideways distance.
        if (across > along * 1.75f) continue;
        const float score = along + 2.0f * across;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best < 0 ? from : best;
}

void FocusNavigator::Update() {
    FocusState& f = F();
    if (Input::pointerPressed()) f.shown = false;
    PadButton moved = PadButton::South;
    bool anyMove = false;
    // With two directions in one frame the later in this list wins, so Right beats Up.
    for (PadButton d : {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right})
        if (Input::navDown(d)) {
            moved = d;
            anyMove = true;
        }
    if (f.shown || anyMove) {
        // Pressing comes before gathering the candidates, so the list below already reflects a
        // press that changes the screen.
        if (Input::submitDown()) {
            // South went to the focus: the one it pointed at when it went down.
            if (Button* b = FocusedButton(); b && Usable(b)) b->Press();
        }
        std::vector<Button*> buttons = Candidates();
        std::vector<Rect> rects(buttons.size());
        int current = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            Usable(buttons[i], &rects[i]);
            if (buttons[i]->gameObject() == f.focused.get()) current = static_cast<int>(i);
        }
        // The direction that reveals a hidden focus does not move it; Step runs from the next one
        // on. A focus that is gone is replaced by First, even without a direction.
        int next = current;
        if (anyMove && f.shown && current >= 0) next = Step(rects, current, moved);
        else if (current < 0) next = First(rects);
        if (anyMove) f.shown = true;
        // A screen left behind (a pressed play button) hides the focus until a direction again.
        if (current < 0 && !anyMove) f.shown = false;
        f.focused = next >= 0 ? Ref<GameObject>(buttons[static_cast<size_t>(next)]->gameObject()) : Ref<GameObject>();
    }
    Input::southPressesFocus = f.shown && f.focused.get();
}

Button* FocusNavigator::Focused() {
    if (!F().shown) return nullptr;
    Button* b = FocusedButton();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

std::string FocusNavigator::FocusedPath() {
    Button* b = Focused();
    return b ? PathOf(b->gameObject()) : std::string();
}

void FocusNavigator::Reset() {
    F() = FocusState{};
    Input::southPressesFocus = false;
}

void FocusNavigator::DrawRing(GuiPainter& painter) {
    Button* b = Focused();
    if (!b) return;
    RectTransform* r = RectTransformOf(b->gameObject());
    if (!r) return;
    const Vector3 scale = b->transform()->lossyScale();
    // Band sizes are in pixels but the painter takes local units: at scale 2 a 4 pixel gap becomes
    // 2 units. A scale near zero is taken as 1 to avoid dividing by it.
    const float ppu = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1.0f;
    painter.Begin(b->transform(), ppu);
    const Rect rect = r->rect();
    // Two bands in the interface's colours: ink outside for contrast on light cards, yellow inside.
    auto band = [&](float gapPx, float widthPx, Color color) {
        const float g = gapPx / ppu, w = widthPx / ppu;
        const float x0 = rect.xMin() - g - w, x1 = rect.xMax() + g + w;
        const float y0 = rect.yMin() - g - w, y1 = rect.yMax() + g + w;
        const float ix0 = rect.xMin() - g, ix1 = rect.xMax() + g, iy0 = rect.yMin() - g, iy1 = rect.yMax() + g;
        painter.ConvexPolygon({{x0, y0}, {x1, y0}, {x1, iy0}, {x0, iy0}}, color);  // bottom
        painter.ConvexPolygon({{x0, iy1}, {x1, iy1}, {x1, y1}, {x0, y1}}, color);  // top
        painter.ConvexPolygon({{x0, iy0}, {ix0, iy0}, {ix0, iy1}, {x0, iy1}}, color);  // left
        painter.ConvexPolygon({{ix1, iy0}, {x1, iy0}, {x1, iy1}, {ix1, iy1}}, color);  // right
    };
    // The first band covers 4 to 14 pixels from the edge and the second, drawn over it, 6 to 11,
    // which leaves 2 pixels of ink inside and 3 outside.
    band(4.0f, 10.0f, Color{0x3D / 255.0f, 0x2C / 255.0f, 0x8D / 255.0f, 1.0f});
    band(6.0f, 5.0f, Color{1.0f, 0xD2 / 255.0f, 0x3F / 255.0f, 1.0f});
}

}  // namespace tw
