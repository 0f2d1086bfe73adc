/*
 * Turns touches into pointer, click and drag calls on interface objects, and draws the interface
 * as a renderer overlay. BeginFrame runs Process, which keeps one entry per finger from its first
 * touch to its end and asks the hit test which object lies under it. Render lays out the root
 * canvases and then tints the controls. The hit test reuses shared lists, so its results must be
 * used before the next call.
 */
#include "platform/gui/event_system.h"

#include <algorithm>

#include "platform/gui/button.h"
#include "platform/gui/focus_navigator.h"
#include "platform/gui/graphic.h"
#include "platform/gui/gui_draw.h"
#include "platform/gui/input_field.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace tw {
namespace {

// The pointers being tracked. A list that keeps its storage: a map would allocate a node for
// every press.
std::vector<PointerEventData>& Pointers() {
    static std::vector<PointerEventData> pointers;
    return pointers;
}

// The reference holds only until an entry is added or removed, since either can move the vector's
// elements.
PointerEventData& PointerFor(int id) {
    auto& pointers = Pointers();
    for (auto& p : pointers)
        if (p.pointerId == id) return p;
    pointers.emplace_back().pointerId = id;
    return pointers.back();
}

// Erasing keeps the vector's capacity for the next press; an unknown id changes nothing.
void ForgetPointer(int id) {
    auto& pointers = Pointers();
    for (size_t i = 0; i < pointers.size(); ++i)
        if (pointers[i].pointerId == id) {
            pointers.erase(pointers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Depth first, parents before their children and siblings in order, so later entries lie in front.
// An inactive object cuts off its whole subtree. Appends to out; the caller clears it.
void CollectGraphics(GameObject* g, std::vector<Graphic*>& out) {
    if (!g->activeInHierarchy()) return;
    for (const auto& c : g->components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) out.push_back(graphic);
    for (Transform* child : g->transform()->children()) CollectGraphics(child->gameObject(), out);
}

// Hit tests run every frame a finger is down; their lists are kept between calls. Nothing a hit
// test calls runs game code, so one set of lists serves every call.
struct HitLists {
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> graphics;
    std::vector<GameObject*> hits;
};
HitLists& Lists() {
    static HitLists lists;
    return lists;
}

// Returns the shared list, which the next call refills. Sorting orders 0, 5, 2 come out as 5, 2,
// 0.
const std::vector<Canvas*>& RootCanvasesTopFirst() {
    auto& canvases = Lists().canvases;
    canvases.clear();
    for (Canvas* c : Canvas::All())
        if (c->isRootCanvas()) canvases.push_back(c);  // nested ones are part of their root's tree
    // Highest sorting order first, equals in the order they came. Insertion sort: stable_sort
    // takes a scratch buffer from the heap, and there are only a few canvases.
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        size_t j = i;
        // The strict comparison never moves a canvas past an equal one, which keeps ties in order.
        for (; j > 0 && canvases[j - 1]->sortingOrder < c->sortingOrder; --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
    return canvases;
}

// The hits under point, topmost first, into out; only the topmost one when firstOnly.
void HitTest(Vector2 point, bool firstOnly, std::vector<GameObject*>& out) {
    auto& graphics = Lists().graphics;
    for (Canvas* canvas : RootCanvasesTopFirst()) {
        graphics.clear();
        CollectGraphics(canvas->gameObject(), graphics);
        // Backwards, because the graphics collected last are in front.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            // A graphic that fails a test does not end the search, so those behind it can still be
            // hit. The group test comes last because it climbs the parent chain.
            if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
            RectTransform* r = RectTransformOf(g->gameObject());
            if (!r || !r->ContainsWorldPoint(point)) continue;
            if (!EffectiveGroup(g->gameObject()).blocksRaycasts) continue;
            out.push_back(g->gameObject());
            if (firstOnly) return;
        }
    }
}

}  // namespace

// Fills a list of its own, so the caller's result outlives later hit tests.
std::vector<GameObject*> EventSystem::RaycastAll(Vector2 point) {
    std::vector<GameObject*> hits;
    HitTest(point, false, hits);
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 point) {
    auto& hits = Lists().hits;
    hits.clear();
    HitTest(point, true, hits);
    return hits.empty() ? nullptr : hits.front();
}

// Looks at the first touch only; false when there is none.
bool EventSystem::IsPointerOverGameObject() {
    return Input::touchCount() > 0 && Raycast(Input::GetTouch(0).position) != nullptr;
}

// False when no current touch has this id.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    }
    return false;
}

void EventSystem::Process() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        PointerEventData& e = PointerFor(t.fingerId);
        e.pointerId = t.fingerId;
        // Taken before the position is overwritten, so it is the movement since the previous call.
        e.delta = t.position - e.position;
        e.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began: {
                // Clears anything left from an earlier press with the same finger id, including
                // the delta just computed.
                e = PointerEventData{};
                e.pointerId = t.fingerId;
                e.position = e.pressPosition = t.position;
                GameObject* hit = Raycast(t.position);
                e.pointerEnter = hit;
                GameObject* down = FindHandler<IPointerDownHandler>(hit);
                SendTo<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
                // An object that handles clicks but not presses is still remembered, so the
                // release can click it.
                e.pointerPress = down ? down : FindHandler<IPointerClickHandler>(hit);
                e.pointerDrag = FindHandler<IDragHandler>(hit);
                e.eligibleForClick = true;
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                GameObject* drag = e.pointerDrag.get();
                // Measured from where the press began, not from the last frame, so a slow drag
                // adds up until it reaches the threshold.
                if (drag && !e.dragging && Vector2::Distance(e.position, e.pressPosition) >= dragThreshold) {
                    e.dragging = true;
                    SendTo<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                    // When the drag belongs to another object, the pressed one gets its pointer up
                    // now and is dropped, so the release does not send it a second one. Either way
                    // the press can no longer click.
                    if (e.pointerPress.get() != drag) {
                        SendTo<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                        e.pointerPress = nullptr;
                    }
                    e.eligibleForClick = false;
                }
                // The frame that starts a drag also sends OnDrag if the finger moved in it; a
                // finger held still sends none.
                if (e.dragging && t.phase == TouchPhase::Moved)
                    SendTo<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                GameObject* press = e.pointerPress.get();
                // Sent before the click, and for a cancelled touch too, so a pressed control is
                // let go even when no click follows.
                SendTo<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                if (press && e.eligibleForClick && t.phase == TouchPhase::Ended) {
                    // Hit again at the release point: sliding off the control gives no click.
                    // Click handlers are compared, not the pressed object itself, because that one
                    // may have been chosen for handling pointer down.
                    GameObject* under = FindHandler<IPointerClickHandler>(Raycast(t.position));
                    if (under && under == FindHandler<IPointerClickHandler>(press))
                        SendTo<IPointerClickHandler>(under, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
                }
                // A cancelled drag is ended as well, so each OnBeginDrag handler can undo its
                // state.
                if (e.dragging)
                    SendTo<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
                // Must stay last: e refers to the entry this erases.
                ForgetPointer(t.fingerId);
                break;
            }
        }
    }
}

// Drops the tracked presses and drags without sending pointer up or end drag.
void EventSystem::Reset() {
    Pointers().clear();
    FocusNavigator::Reset();
}

class GuiRenderHook final : public RenderOverlay {
public:
    void DrawOverlay(RenderBackend& backend, Scene* scene, const Camera* camera, int width, int height) override {
        // Lay out what this pass shows again: the renderer may run before the interface system.
        Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
        // Uses the size of this pass, which need not equal the Screen size that Render lays out
        // with. Must come before Build, which reads the tree.
        for (Canvas* c : GuiFrame::CanvasesFor(scene, camera)) c->UpdateLayout(screen);
        frame_.Build(scene, camera, width, height);
        frame_.Submit(backend);
    }

private:
    GuiFrame frame_;
};

// The renderer gets a plain pointer while hook_ owns the object. The destructor body runs before
// members are destroyed, so the hook is unregistered while it still exists.
GuiSystem::GuiSystem() : hook_(std::make_unique<GuiRenderHook>()) { Renderer::AddOverlay(hook_.get()); }
GuiSystem::~GuiSystem() { Renderer::RemoveOverlay(hook_.get()); }

// Text is delivered last, after this frame's focus update and pointer handlers have run.
void GuiSystem::BeginFrame() {
    FocusNavigator::Update();
    EventSystem::Process();
    TextInput::Deliver();
}

void GuiSystem::Render() {
    Vector2 screen{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    // Index walk: laying out creates no canvases, and copying the list would allocate each frame.
    const std::vector<Canvas*>& canvases = Canvas::All();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->isRootCanvas()) canvases[i]->UpdateLayout(screen);
    Selectable::UpdateTints();
}

}  // namespace tw
