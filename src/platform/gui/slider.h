#pragma once
// A value between a minimum and a maximum, shown by a fill and a handle, set by dragging.
#include <functional>
#include <vector>

#include "platform/gui/button.h"

namespace tw {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void SetValue(float v);              // clamped; tells the listeners when it changed
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Awake() override { UpdateVisuals(); }
    void Fields(FieldVisitor& v) override;

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace tw
