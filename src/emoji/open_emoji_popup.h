#pragma once
// The button that opens the emoji trophy panel.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class OpenEmojiPopup : public Behaviour {
public:
    Ref<GameObject> emojiPopup;  // the trophy panel; found by name when not set
    std::string panelPath = "EmojiUI/TrophyPanel";

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void OnPress();
};

}  // namespace tw
