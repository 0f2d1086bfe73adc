/*
 * Shows or hides the label each frame and, while it is visible, writes the rate of the latest
 * frame.
 */
#include "core/fps_overlay.h"

#include <cmath>
#include <string>

#include "platform/gui/text_label.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace tw {

void FpsOverlay::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("label", label);
}

void FpsOverlay::Update() {
    Text* text = label.get();
    if (!text) return;
    const bool show = Input::touchCount() >= 3 || shownByKey;
    if (text->gameObject()->activeSelf() != show) text->gameObject()->SetActive(show);
    // Unscaled time keeps the reading valid while paused; zero would break the division. 0.02 s
    // reads 50.
    if (!show || Time::unscaledDeltaTime <= 0.0f) return;
    text->SetText("FPS = " + std::to_string(static_cast<int>(std::lround(1.0f / Time::unscaledDeltaTime))));
}

}  // namespace tw
