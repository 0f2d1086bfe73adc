#include "emoji/open_emoji_popup.h"

#include "platform/audio/audio.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {

void OpenEmojiPopup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("emojiPopup", emojiPopup);
    v("panelPath", panelPath);
}

void OpenEmojiPopup::Methods(MethodTable& m) { m.Add("OnPress", &OpenEmojiPopup::OnPress); }

void OpenEmojiPopup::OnPress() {
    // The panel lives on its own canvas, out of reach of a reference from another template.
    if (!emojiPopup && !panelPath.empty()) emojiPopup = gameObject()->scene()->Find(panelPath, true);
    if (GameObject* panel = emojiPopup.get()) {
        Audio::Play("UI_Select");
        panel->SetActive(true);
    }
}

}  // namespace tw
