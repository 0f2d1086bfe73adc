/*
 * Ties a trophy's button to the info card and shows its collected state, with SetCollected running
 * Init first so that the click listener is in place.
 */
#include "emoji/emoji_trophy.h"

#include "platform/audio/audio.h"
#include "platform/scene/game_object.h"

namespace tw {

void EmojiTrophy::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("infoPanel", infoPanel);
    v("emojiName", emojiName);
    v("unlockText", unlockText);
    v("button", button);
    v("lockedCover", lockedCover);
    v("initialised", initialised);
}

void EmojiTrophy::Methods(MethodTable& m) { m.Add("ShowInfo", &EmojiTrophy::ShowInfo); }

void EmojiTrophy::Init() {
    // SetCollected comes here on each refresh; a second listener would play the sound and open the
    // card twice per press.
    if (initialised) return;
    initialised = true;
    if (Button* b = button.get()) {
        // The listener holds a Ref, not a bare pointer, because the button may outlive the trophy.
        Ref<EmojiTrophy> self(this);
        b->onClick.AddListener([self] {
            if (EmojiTrophy* t = self.get()) t->ShowInfo();
        });
    }
}

void EmojiTrophy::SetCollected(bool collected) {
    Init();
    if (Button* b = button.get()) b->interactable = collected;
    if (GameObject* cover = lockedCover.get()) cover->SetActive(!collected);
}

void EmojiTrophy::ShowInfo() {
    Audio::Play("UI_Select");
    if (EmojiTrophyInfo* info = infoPanel.get()) info->Show(emojiName, unlockText);
}

}  // namespace tw
