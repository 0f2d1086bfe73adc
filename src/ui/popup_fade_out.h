#pragma once
// Points rising above the players: a pooled world text that grows, drifts up and fades, then
// goes back to its pool.
#include "platform/base/color.h"
#include "platform/base/vector.h"
#include "platform/render/world_text.h"
#include "platform/scene/component.h"

namespace tw {

class PopupFadeOut : public Behaviour {
public:
    void Init(Vector3 a_startPos, float totalTime, float a_startScale, float a_endScale);

    void Start() override;
    void Update() override;
    float timer() const { return timer_; }

private:
    void CacheLabel();

    Ref<WorldText> label_;
    Color startColor_, endColor_;
    float timer_ = 0.0f;
    float fadeTime_ = 0.0f;
    float startScale_ = 1.0f, endScale_ = 1.0f;
    bool cached_ = false;
};

}  // namespace tw
