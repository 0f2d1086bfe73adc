#pragma once
// A label showing a published plain text under the text keys (its own tables, apart from the
// localised kind's).
#include <string>

#include "platform/gui/text_label.h"
#include "ui/text_field.h"

namespace tw {

class TextFieldNoLoc : public UiHookup<TextFieldDataField, Text, std::string> {
public:
    using DataField = TextFieldDataField;

    Ref<Text> fieldText;

    void OnEnable() override;
    void UpdateField(const std::string& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
