/*
 * Fills one reusable card with the pressed trophy's name and unlock text, translating each label
 * that carries a string finder.
 */
#include "emoji/emoji_trophy_info.h"

#include "localisation/localisation_string_finder.h"
#include "platform/scene/game_object.h"

namespace tw {

namespace {
// The English text is set first, so a label without a finder still shows it. The finder is given
// the new text before localising, since the card is reused between trophies.
void SetTranslated(Text* label, const std::string& english) {
    if (!label) return;
    label->SetText(english);
    if (auto* finder = label->GetComponent<LocalisationStringFinder>()) {
        finder->Init(english);
        finder->LocaliseLabel();
    }
}
}  // namespace

void EmojiTrophyInfo::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("header", header);
    v("info", info);
}

void EmojiTrophyInfo::Methods(MethodTable& m) { m.Add("Close", &EmojiTrophyInfo::Close); }

void EmojiTrophyInfo::Show(const std::string& emojiName, const std::string& unlockText) {
    gameObject()->SetActive(true);
    SetTranslated(header.get(), emojiName);
    SetTranslated(info.get(), unlockText);
}

void EmojiTrophyInfo::Close() { gameObject()->SetActive(false); }

}  // namespace tw
