#pragma once
// Sets the animation trigger a published name gives on its object's animator. Unlike the other
// kinds it subscribes each time it becomes active and lets go of the value when it goes inactive.
#include <string>

#include "platform/anim/animator.h"
#include "ui/ui_hookup.h"

namespace tw {

enum class AnimationFieldDataField : int { SanctuaryCollectButton };
TW_ENUM(AnimationFieldDataField, SanctuaryCollectButton)

class AnimationField : public UiHookup<AnimationFieldDataField, Animator, std::string> {
public:
    using DataField = AnimationFieldDataField;

    Ref<Animator> anim;

    void OnEnable() override;
    void OnDisable() override;
    void UpdateField(const std::string& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
