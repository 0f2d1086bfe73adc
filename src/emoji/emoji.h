#pragma once
// One emoji a handler can show: its name and its picture (a picture template of its own, drawn
// in the interface's shapes).
#include <string>

#include "platform/scene/fields.h"

namespace tw {

struct Emoji {
    std::string name;
    std::string emojiSprite;  // the picture's template

    void Fields(FieldVisitor& v) {
        v("name", name);
        v("emojiSprite", emojiSprite);
    }
};

}  // namespace tw
