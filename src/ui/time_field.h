#pragma once
// A label showing a published time span: "42" under a minute, "01:15" under an hour, "3:04:05"
// from an hour on (hours counted in full, never folded into days).
#include <chrono>
#include <cstddef>

#include "platform/gui/text_label.h"
#include "ui/ui_hookup.h"

namespace tw {

enum class TimeFieldDataField : int { FppTimer, ChallengeTimer };
TW_ENUM(TimeFieldDataField, FppTimer, ChallengeTimer)

using FieldTimeSpan = std::chrono::milliseconds;

class TimeField : public UiHookup<TimeFieldDataField, Text, FieldTimeSpan> {
public:
    using DataField = TimeFieldDataField;

    Ref<Text> fieldText;

    // Writes the span as the label shows it into out (at least 32 bytes); returns its length.
    static size_t Format(FieldTimeSpan span, char* out, size_t size);

    void OnEnable() override;
    void UpdateField(const FieldTimeSpan& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
