#pragma once
// A control that can be pressed; it stops answering when it, or a group above it, is not
// interactable. Its click list comes from content; code adds listeners too.
#include <functional>
#include <vector>

#include "platform/gui/event_system.h"
#include "platform/gui/graphic.h"
#include "platform/scene/invoke.h"

namespace tw {

// Click lists: calls set in content plus listeners added by code.
class ClickEvent {
public:
    std::vector<MethodCall> calls;
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke();

private:
    std::vector<std::function<void()>> listeners_;
};

class Selectable : public Behaviour {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable itself and under every group above it.
    bool IsInteractable() const;
    void SetInteractable(bool value);
    bool pressed() const { return pressed_; }
    Color TintColor() const;
    // The graphic the tint goes to: targetGraphic, else the Graphic on this object.
    Graphic* TintTarget() const;
    // Puts every enabled control's state tint on its target graphic (before drawing).
    static void UpdateTints();
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

protected:
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    ClickEvent onClick;

    // What a real press does: runs the click list when the button can be pressed.
    bool Press();
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
