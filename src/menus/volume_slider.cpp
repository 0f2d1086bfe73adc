/*
 * Ties one slider to one stored category level in both directions: enabling the row copies the
 * stored level into the slider and the percent text, and a move of the slider writes it back
 * through UISettings. Enabling also flips the two texts about the slider when the language has
 * changed between Arabic and another.
 */
#include "menus/volume_slider.h"

#include <cmath>

#include "localisation/localisation.h"
#include "menus/ui_settings.h"
#include "platform/gui/rect_transform.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

void VolumeSlider::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("category", category);
    v("slider", slider);
    v("valueText", valueText);
    v("label", label);
}

void VolumeSlider::Awake() {
    Slider* s = slider.get();
    if (!s) {
        Debug::LogError("VolumeSlider '" + gameObject()->name() + "': no slider");
        return;
    }
    // The listener looks the row up through a Ref on each call and does nothing when that yields
    // no row.
    Ref<VolumeSlider> self(this);
    s->AddListener([self](float value) {
        VolumeSlider* row = self.get();
        if (!row) return;
        UISettings::SetVolume(row->category, value);
        row->ShowPercent(value);
    });
}

namespace {
TextAnchor Mirrored(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
        case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
        case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
        case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
        case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
        case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
        default: return a;
    }
}

// Across the slider's middle, so the texts keep to the ends of its track.
void Mirror(Text* text, float axis) {
    if (!text) return;
    text->alignment = Mirrored(text->alignment);
    if (auto* rect = text->GetComponent<RectTransform>()) {
        // With the axis at 100, a text at x 40 lands at 160, and a second flip returns it to 40.
        Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition({2.0f * axis - p.x, p.y});
    }
}
}  // namespace

void VolumeSlider::FollowReadingDirection() {
    const bool rightToLeft = Localisation::CurrentLanguage() == Language::Arabic;
    // Flipping twice undoes itself, so it must run only when the direction changed, not on each
    // enable.
    if (rightToLeft == mirrored_) return;
    mirrored_ = rightToLeft;
    const RectTransform* track = slider ? slider->GetComponent<RectTransform>() : nullptr;
    const float axis = track ? track->anchoredPosition().x : 0.0f;
    Mirror(label.get(), axis);
    Mirror(valueText.get(), axis);
}

void VolumeSlider::OnEnable() {
    FollowReadingDirection();
    const float stored = UISettings::Volume(category);
    // Set silently: a notifying set would run the listener and store the level just read.
    if (Slider* s = slider.get()) s->SetValueWithoutNotify(stored);
    ShowPercent(stored);
}

void VolumeSlider::ShowPercent(float volume) {
    if (Text* label = valueText.get())
        label->text = std::to_string(static_cast<int>(std::lround(volume * UISettings::kFullVolume))) + "%";
}

}  // namespace tw
