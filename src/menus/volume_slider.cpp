#include "menus/volume_slider.h"

#include <cmath>

#include "menus/ui_settings.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"

namespace tw {

void VolumeSlider::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("category", category);
    v("slider", slider);
    v("valueText", valueText);
}

void VolumeSlider::Awake() {
    Slider* s = slider.get();
    if (!s) {
        Debug::LogError("VolumeSlider '" + gameObject()->name() + "': no slider");
        return;
    }
    Ref<VolumeSlider> self(this);
    s->AddListener([self](float value) {
        VolumeSlider* row = self.get();
        if (!row) return;
        UISettings::SetVolume(row->category, value);
        row->ShowPercent(value);
    });
}

void VolumeSlider::OnEnable() {
    const float stored = UISettings::Volume(category);
    if (Slider* s = slider.get()) s->SetValueWithoutNotify(stored);
    ShowPercent(stored);
}

void VolumeSlider::ShowPercent(float volume) {
    if (Text* label = valueText.get())
        label->text = std::to_string(static_cast<int>(std::lround(volume * UISettings::kFullVolume))) + "%";
}

}  // namespace tw
