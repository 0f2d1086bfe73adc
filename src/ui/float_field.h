/*
 * Pairs a one-member key enum with a label component, whose base UiHookup is given the key, label
 * and value types.
 */
#pragma once
// A label showing a published number: prefix + value + suffix.
#include <string>

#include "platform/gui/text_label.h"
#include "ui/ui_hookup.h"

namespace tw {

enum class FloatFieldDataField : int { SelectedCharCost };
TW_ENUM(FloatFieldDataField, SelectedCharCost)

class FloatField : public UiHookup<FloatFieldDataField, Text, float> {
public:
    using DataField = FloatFieldDataField;

    std::string prefix, suffix;
    // May be left empty: OnEnable then takes the Text found by GetComponent.
    Ref<Text> fieldText;

    void OnEnable() override;
    void UpdateField(const float& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
