/*
 * Turns each published time span into label text by way of a small stack buffer. Format drops the
 * fraction of a second, splits the rest into hours, minutes and seconds, and leaves out leading
 * parts that are zero. It writes no terminator, so its callers must go by the returned length.
 */
#include "ui/time_field.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "platform/scene/game_object.h"

namespace tw {

namespace {

// An integer at least two digits wide ("05", "-05", "123").
char* TwoDigits(char* at, char* end, int64_t value) {
    // The sign is written first so that the padding zero falls between it and the digit. Neither
    // is checked against end, so the caller must leave room.
    if (value < 0) {
        *at++ = '-';
        value = -value;
    }
    if (value < 10) *at++ = '0';
    return std::to_chars(at, end, value).ptr;
}

}  // namespace

size_t TimeField::Format(FieldTimeSpan span, char* out, size_t size) {
    // Whole components, each truncated towards zero as the span is.
    const int64_t totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    // 11045 seconds are 3 hours, 184 % 60 = 4 minutes and 5 seconds, shown as "3:04:05".
    const int64_t hours = totalSeconds / 3600;
    const int64_t minutes = totalSeconds / 60 % 60;
    const int64_t seconds = totalSeconds % 60;
    char* end = out + size;
    char* at = out;
    if (hours <= 0) {
        if (minutes <= 0) {
            at = std::to_chars(at, end, seconds).ptr;
        } else {
            // Minutes keep two digits even when they lead, so 75 seconds read "01:15"; leading
            // hours are not padded.
            at = TwoDigits(at, end, minutes);
            *at++ = ':';
            at = TwoDigits(at, end, seconds);
        }
    } else {
        at = std::to_chars(at, end, hours).ptr;
        *at++ = ':';
        at = TwoDigits(at, end, minutes);
        *at++ = ':';
        at = TwoDigits(at, end, seconds);
    }
    return static_cast<size_t>(at - out);
}

void TimeField::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("fieldText", fieldText);
}

void TimeField::OnEnable() {
    if (registered_) return;
    if (!fieldText) fieldText = GetComponent<Text>();
    RegisterDisplayField(this, fieldText.get(), type);
}

void TimeField::UpdateField(const FieldTimeSpan& value) {
    Text* label = fieldText.get();
    if (!label) return;
    char buffer[64];
    label->text.assign(buffer, Format(value, buffer, sizeof buffer));
}

void TimeField::HideField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(false);
}

void TimeField::ShowField() {
    if (Text* label = fieldText.get()) label->gameObject()->SetActive(true);
}

}  // namespace tw
