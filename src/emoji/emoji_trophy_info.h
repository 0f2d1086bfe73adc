#pragma once
// The card an enabled trophy opens: the emoji's name and how it is won.
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class EmojiTrophyInfo : public Behaviour {
public:
    Ref<Text> header, info;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    // Shows the card with an emoji's name and its unlock text, in the player's language.
    void Show(const std::string& emojiName, const std::string& unlockText);
    void Close();
};

}  // namespace tw
