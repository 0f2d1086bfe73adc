#include "platform/gui/event_system.h"

#include <algorithm>
#include <map>

#include "platform/gui/button.h"
#include "platform/gui/graphic.h"
#include "platform/gui/gui_draw.h"
#include "platform/gui/input_field.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace tw {
namespace {

std::map<int, PointerEventData>& Pointers() {
    static std::map<int, PointerEventData> pointers;
    return pointers;
}

void CollectGraphics(GameObject* g, std::vector<Graphic*>& out) {
    if (!g->activeInHierarchy()) return;
    for (const auto& c : g->components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) out.push_back(graphic);
    for (Transform* child : g->transform()->children()) CollectGraphics(child->gameObject(), out);
}

std::vector<Canvas*> RootCanvasesTopFirst() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::All())
        if (c->isRootCanvas()) canvases.push_back(c);  // nested ones are part of their root's tree
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return canvases;
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 point) {
    std::vector<GameObject*> hits;
    for (Canvas* canvas : RootCanvasesTopFirst()) {
        std::vector<Graphic*> graphics;
        CollectGraphics(canvas->gameObject(), graphics);
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
            RectTransform* r = RectTransformOf(g->gameObject());
            if (!r || !r->ContainsWorldPoint(point)) continue;
            if (!EffectiveGroup(g->gameObject()).blocksRaycasts) continue;
            hits.push_back(g->gameObject());
        }
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 point) {
    auto hits = RaycastAll(point);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject() {
    return Input::touchCount() > 0 && Raycast(Input::GetTouch(0).position) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
    }
    return false;
}

void EventSystem::Process() {
    auto& pointers = Pointers();
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        PointerEventData& e = pointers[t.fingerId];
        e.pointerId = t.fingerId;
        e.delta = t.position - e.position;
        e.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began: {
                e = PointerEventData{};
                e.pointerId = t.fingerId;
                e.position = e.pressPosition = t.position;
                GameObject* hit = Raycast(t.position);
                e.pointerEnter = hit;
                GameObject* down = FindHandler<IPointerDownHandler>(hit);
                SendTo<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
                e.pointerPress = down ? down : FindHandler<IPointerClickHandler>(hit);
                e.pointerDrag = FindHandler<IDragHandler>(hit);
                e.eligibleForClick = true;
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                GameObject* drag = e.pointerDrag.get();
                if (drag && !e.dragging && Vector2::Distance(e.position, e.pressPosition) >= dragThreshold) {
                    e.dragging = true;
                    SendTo<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                    if (e.pointerPress.get() != drag) {
                        SendTo<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                        e.pointerPress = nullptr;
                    }
                    e.eligibleForClick = false;
                }
                if (e.dragging && t.phase == TouchPhase::Moved)
                    SendTo<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                GameObject* press = e.pointerPress.get();
                SendTo<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                if (press && e.eligibleForClick && t.phase == TouchPhase::Ended) {
                    GameObject* under = FindHandler<IPointerClickHandler>(Raycast(t.position));
                    if (under && under == FindHandler<IPointerClickHandler>(press))
                        SendTo<IPointerClickHandler>(under, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
                }
                if (e.dragging)
                    SendTo<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
                pointers.erase(t.fingerId);
                break;
            }
        }
    }
}

void EventSystem::Reset() { Pointers().clear(); }

class GuiRenderHook final : public RenderOverlay {
public:
    void DrawOverlay(RenderBackend& backend, Scene* scene, const Camera* camera, int width, int height) override {
        // Lay out what this pass shows again: the renderer may run before the interface system.
        Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
        for (Canvas* c : GuiFrame::CanvasesFor(scene, camera)) c->UpdateLayout(screen);
        frame_.Build(scene, camera, width, height);
        frame_.Submit(backend);
    }

private:
    GuiFrame frame_;
};

GuiSystem::GuiSystem() : hook_(std::make_unique<GuiRenderHook>()) { Renderer::AddOverlay(hook_.get()); }
GuiSystem::~GuiSystem() { Renderer::RemoveOverlay(hook_.get()); }

void GuiSystem::BeginFrame() {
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
