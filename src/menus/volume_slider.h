#pragma once
// One sound category's row on the settings screen: its slider shows the player's stored level
// and every move stores and applies it, and its label shows the level in percent. In a language
// written right to left the name and the percent change sides.
#include <string>

#include "platform/gui/slider.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class VolumeSlider : public Behaviour {
public:
    std::string category;  // the mixer's category name ("SFX", "Music", ...)
    Ref<Slider> slider;
    Ref<Text> valueText;
    Ref<Text> label;  // the category's name

    // Puts the name and the percent on the sides the current language reads from.
    void FollowReadingDirection();

    void Awake() override;
    void OnEnable() override;
    void Fields(FieldVisitor& v) override;

private:
    void ShowPercent(float volume);
    bool mirrored_ = false;
};

}  // namespace tw
