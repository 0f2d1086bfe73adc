/*
 * Measures the frame rate over the latest interval and since the start, and writes both into a
 * label and its shadow copy. Start records the time and frame baselines that Update measures
 * against. Unscaled time is used, so slowing or pausing the game does not distort the figures.
 */
#include "shell/framerate.h"

#include <fmt/format.h>

#include "platform/gui/rect_transform.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw {

void Framerate::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("fpsUpdateInterval", fpsUpdateInterval);
    v("display", display);
    v("label", label);
    v("shadow", shadow);
}

void Framerate::Methods(MethodTable& m) { m.Add("Toggle", &Framerate::Toggle); }

void Framerate::Awake() {
    if (Inst && Inst != this) {
        // Removes the whole game object, not just this component. Inst still points to the first
        // one, and the check in OnDestroy keeps the duplicate from clearing it.
        gameObject()->scene()->Destroy(gameObject());  // one is enough
        return;
    }
    Inst = this;
}

void Framerate::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

void Framerate::Start() {
    startTime_ = lastTime_ = Time::unscaledTime;
    startFrame_ = lastFrame_ = Time::frameCount;
    // At 8% of the screen's width, 64 x 64, the shadow 2 units left of and below the label.
    if (label)
        if (auto* r = label->GetComponent<RectTransform>()) {
            r->anchorMin.x = r->anchorMax.x = 0.08f;
            r->SetSizeDelta({64.0f, 64.0f});
            if (shadow)
                if (auto* s = shadow->GetComponent<RectTransform>()) {
                    // The label must be placed first, because the shadow copies its anchors,
                    // position and size.
                    s->anchorMin = r->anchorMin;
                    s->anchorMax = r->anchorMax;
                    s->SetAnchoredPosition(r->anchoredPosition() + Vector2{-2.0f, -2.0f});
                    s->SetSizeDelta(r->sizeDelta());
                }
        }
}

void Framerate::Toggle() {
    if (display) display->SetActive(!display->activeSelf());
}

void Framerate::Update() {
    const double now = Time::unscaledTime;
    // Leaving early keeps the old baseline, so frames go on adding up until the interval has
    // passed.
    if (now - lastTime_ <= fpsUpdateInterval) return;
    // For example, 31 frames in 0.52 seconds give about 59.6.
    recent_ = static_cast<float>((Time::frameCount - lastFrame_) / (now - lastTime_));
    overall_ = now > startTime_ ? static_cast<float>((Time::frameCount - startFrame_) / (now - startTime_)) : 0.0f;
    lastTime_ = now;
    lastFrame_ = Time::frameCount;
    text_ = fmt::format(FORMAT, recent_, overall_);
    if (Text* l = label.get()) l->SetText(text_);
    if (Text* s = shadow.get()) s->SetText(text_);
}

}  // namespace tw
