/*
 * Swaps the number marks in a label at the end of the frame. OnEnable and Update start the wait,
 * Replace does the work and keeps its result in text, and Update compares the label with that copy
 * to notice new wording.
 */
#include "localisation/replace_has_with_value.h"

#include "platform/scene/game_object.h"
#include "util/stored_keys.h"

namespace tw {

std::function<int()> ReplaceHasWithValue::valRemaining;

namespace {
void ReplaceAll(std::string& s, std::string_view what, const std::string& with) {
    // Steps past the inserted text, so a replacement is not searched again.
    for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size()) s.replace(at, what.size(), with);
}
}  // namespace

void ReplaceHasWithValue::OnEnable() {
    myText = GetComponent<Text>();
    // A wait cut short would leave this set and keep Update from starting another.
    waiting_ = false;
    StartCoroutine(ReplaceAtEndOfFrame());
}

void ReplaceHasWithValue::Update() {
    if (!waiting_ && myText && myText->text != text) StartCoroutine(ReplaceAtEndOfFrame());
}

Sequence ReplaceHasWithValue::ReplaceAtEndOfFrame() {
    waiting_ = true;
    co_await WaitEndOfFrame{};
    waiting_ = false;
    Replace();
}

void ReplaceHasWithValue::Replace() {
    Text* label = myText.get();
    if (!label) return;
    std::string s = label->text;
    // Tested first because "#" is also found inside "##".
    if (s.find("##") != std::string::npos) {
        if (valRemaining) ReplaceAll(s, "##", std::to_string(valRemaining()));
    } else if (s.find('#') != std::string::npos) {
        ReplaceAll(s, "#", std::to_string(StoredKeys::ReadInt(StoredKeys::RandomCoinVal)));
    }
    label->text = s;
    // Kept even when nothing was replaced; otherwise a "##" left in place would make Update start
    // a new wait again and again.
    text = s;
}

void ReplaceHasWithValue::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("myText", myText);
}

}  // namespace tw
