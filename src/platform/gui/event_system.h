#pragma once
// Touches on the interface: the topmost graphic that receives touches under a point, and the
// press, release, click and drag notifications the controls receive.
#include <memory>
#include <vector>

#include "platform/base/vector.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace tw {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Ref<GameObject> pointerEnter;  // the topmost object under the pointer when it went down
    Ref<GameObject> pointerPress;  // the object that took the press (and may take the click)
    Ref<GameObject> pointerDrag;   // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

// Components take the notifications they implement.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem {
public:
    static inline float dragThreshold = 10.0f;  // pixels before a press becomes a drag

    // Objects with a touch-receiving graphic under the screen point, topmost first. A group that
    // does not block touches hides its subtree.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    static GameObject* Raycast(Vector2 screenPoint);
    // Whether the first touch (or the given pointer) is over an interface element.
    static bool IsPointerOverGameObject();
    static bool IsPointerOverGameObject(int pointerId);

    // Turns this frame's touches into notifications; run once per frame after input.
    static void Process();
    static void Reset();
};

// Runs the interface each frame: pointer notifications and typed text after input, layout
// and state tints before drawing. While it exists the renderer draws the interface over the
// world (overlay canvases after every camera, camera canvases right after their camera).
class GuiSystem final : public SceneSystem {
public:
    GuiSystem();
    ~GuiSystem() override;
    void BeginFrame() override;
    void Render() override;

private:
    std::unique_ptr<class GuiRenderHook> hook_;
};

// Sends a notification to the first object, from `g` up, with a component implementing H.
template <class H>
GameObject* FindHandler(GameObject* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
    return nullptr;
}

template <class H, class Fn>
void SendTo(GameObject* g, Fn&& fn) {
    if (!g) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : g->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.get()) fn(*dynamic_cast<H*>(c));
}

}  // namespace tw
