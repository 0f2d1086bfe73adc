/*
 * Runs one rise-and-fade at a time on a pooled text: Init sets up a run, Update plays it frame by
 * frame and then recycles the object.
 */
#include "ui/popup_fade_out.h"

#include "platform/base/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "util/pool_manager.h"

namespace tw {

void PopupFadeOut::CacheLabel() {
    // The start colour is read once per object. Reading it again on reuse would pick up the colour
    // the last fade left behind.
    if (cached_) return;
    cached_ = true;
    label_ = GetComponent<WorldText>();
    if (!label_) return;
    startColor_ = label_->color;
    endColor_ = startColor_;
    endColor_.a = 0.0f;
}

void PopupFadeOut::Start() { CacheLabel(); }

void PopupFadeOut::Init(Vector3 a_startPos, float totalTime, float a_startScale, float a_endScale) {
    CacheLabel();
    timer_ = 0.0f;
    transform()->SetPosition(a_startPos);
    fadeTime_ = totalTime;
    startScale_ = a_startScale;
    endScale_ = a_endScale;
    // In front of the world it rises over.
    transform()->SetPosition(a_startPos - Vector3{0.0f, 0.0f, 10.0f});
    if (label_) label_->color = startColor_;
}

void PopupFadeOut::Update() {
    if (timer_ < fadeTime_) {
        const float dt = Time::deltaTime;
        // The growth factor reaches 1 after a quarter of a second, whatever the fade time.
        const float scale = Mathf::Lerp(startScale_, endScale_, timer_ * 4.0f);
        transform()->SetLocalScale({scale, scale, scale});
        // Speed scales with the fade time: with fadeTime_ 2 the text climbs 10 units a second.
        transform()->SetPosition(transform()->position() + Vector3{0.0f, dt * 5.0f * fadeTime_, 0.0f});
        if (label_) label_->color = Color::Lerp(startColor_, endColor_, timer_ / fadeTime_);
        timer_ += dt;
        if (timer_ < fadeTime_) return;
    }
    if (fadeTime_ > 0.0f) {
        // Zero marks the run as finished, so later updates cannot recycle the object twice before
        // the next Init.
        fadeTime_ = 0.0f;
        PoolManager::Recycle(gameObject());
    }
}

}  // namespace tw
