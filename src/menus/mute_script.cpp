/*
 * Sets the caption on the first Text below this object, hidden ones included, passing over the
 * object's own.
 */
#include "menus/mute_script.h"

#include "platform/gui/text_label.h"
#include "platform/scene/game_object.h"

namespace tw {

void MuteScript::OnEnable() {
    for (Text* label : gameObject()->GetComponentsInChildren<Text>(true)) {
        if (label->gameObject() == gameObject()) continue;
        label->text = kCaption;
        return;
    }
}

}  // namespace tw
