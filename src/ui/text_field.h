#pragma once
// The text keys, and the localised kind: a published string id becomes the label's line of the
// string table (0 leaves the label as it is).
#include "localisation/loc_ids.h"
#include "localisation/ui_loc_text_label.h"
#include "ui/ui_hookup.h"

namespace tw {

enum class TextFieldDataField : int {
    SelectedCharName,
    SelectedCharType,
    SelectedCharDescription,
    CurrentCharName,
    CurrentHabitat,
};
TW_ENUM(TextFieldDataField, SelectedCharName, SelectedCharType, SelectedCharDescription, CurrentCharName, CurrentHabitat)

class TextField : public UiHookup<TextFieldDataField, UILocTextLabel, LocIDs> {
public:
    using DataField = TextFieldDataField;

    Ref<UILocTextLabel> fieldText;

    void OnEnable() override;
    void UpdateField(const LocIDs& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
