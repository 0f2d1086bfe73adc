#pragma once
// Fills "#" placeholders of the Text label on this object with live numbers at the end of the
// frame: "##" with the round's remaining value, else "#" with the jackpot bonus
// (settings key "RandomCoinVal").
#include <functional>
#include <string>

#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class ReplaceHasWithValue : public Behaviour {
public:
    Ref<Text> myText;
    std::string text;  // the label's text after the last replacement

    // The end-of-round screen's remaining value; installed by it. Absent: "##" stays.
    static std::function<int()> valRemaining;

    void OnEnable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

    // The replacement itself, for the frame's end.
    void Replace();

private:
    Sequence ReplaceAtEndOfFrame();
    bool waiting_ = false;
};

}  // namespace tw
