/*
 * Reads the stored emoji names on each opening and passes every trophy its collected state, so the
 * panel follows what EmojiHandler has saved and keeps no record of its own between openings.
 */
#include "emoji/emoji_trophy_panel.h"

#include <algorithm>

#include "emoji/emoji_handler.h"
#include "platform/audio/audio.h"
#include "platform/scene/game_object.h"
#include "util/stored_keys.h"

namespace tw {

void EmojiTrophyPanel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("trophies", trophies);
    v("hideOnStart", hideOnStart);
}

void EmojiTrophyPanel::Methods(MethodTable& m) {
    m.Add("Close", &EmojiTrophyPanel::Close);
    m.Add("Refresh", &EmojiTrophyPanel::Refresh);
}

void EmojiTrophyPanel::OnEnable() { Refresh(); }

void EmojiTrophyPanel::Start() {
    if (hideOnStart) gameObject()->SetActive(false);
}

void EmojiTrophyPanel::Refresh() {
    // The whole list is replaced, and a name stored twice does no harm because only its presence
    // is tested.
    unlockedEmoji = EmojiHandler::StoredNames(StoredKeys::ReadString(StoredKeys::EmojiUnlocked));
    for (const Ref<EmojiTrophy>& t : trophies)
        if (EmojiTrophy* trophy = t.get()) {
            const bool collected =
                std::find(unlockedEmoji.begin(), unlockedEmoji.end(), trophy->emojiName) != unlockedEmoji.end();
            trophy->SetCollected(collected);
            // A card left open on the last visit is hidden, so it does not show again with the
            // panel.
            if (trophy->infoPanel) trophy->infoPanel->gameObject()->SetActive(false);
        }
}

void EmojiTrophyPanel::Close() {
    Audio::Play("UI_Select");
    gameObject()->SetActive(false);
}

}  // namespace tw
