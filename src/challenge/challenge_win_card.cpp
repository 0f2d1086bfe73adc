/*
 * Shows the awarded character and runs the caller's callback when the button is pressed. Cards are
 * found by series through a shared map of plain pointers, which Awake fills and OnDestroy must
 * clear. A non-empty shownCharacter marks a card that is in use.
 */
#include "challenge/challenge_win_card.h"

#include "core/player_controller.h"
#include "localisation/loc_manager.h"
#include "platform/scene/game_object.h"

namespace tw {

void ChallengeWinCard::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("challengeType", challengeType);
    v("characterName", characterName);
    v("confirmButton", confirmButton);
    v("hideOnStart", hideOnStart);
    v("shownCharacter", shownCharacter);
}

void ChallengeWinCard::Awake() {
    // The first card of a series keeps the entry; later ones stay out of the map.
    if (!cards_.count(challengeType)) cards_[challengeType] = this;
}

void ChallengeWinCard::Start() {
    // If Show ran before Start, the name is already set and the card must stay visible.
    if (hideOnStart && shownCharacter.empty()) gameObject()->SetActive(false);
}

void ChallengeWinCard::OnDestroy() {
    auto it = cards_.find(challengeType);
    if (it != cards_.end() && it->second == this) cards_.erase(it);
}

ChallengeWinCard* ChallengeWinCard::For(challengeTypes type) {
    auto it = cards_.find(type);
    return it == cards_.end() ? nullptr : it->second;
}

void ChallengeWinCard::Show(const std::string& name, int characterID, std::function<void()> onConfirm) {
    shownCharacter = name;
    shownCharacterID = characterID;
    if (Text* label = characterName.get()) {
        std::string shown = name;
        const PlayerController* roster = PlayerController::instance;
        const GameSkin* skin = roster ? roster->SkinAt(characterID) : nullptr;
        // The localised name replaces the given one only if the skin is found, has a text ID and a
        // LocManager exists.
        if (skin && skin->nameLoc != LocIDs::None && LocManager::instance) shown = LocManager::instance->Get(skin->nameLoc);
        label->SetText(shown);
    }
    if (Button* button = confirmButton.get()) {
        // Without this, a card shown twice would also run the callback from the earlier time.
        button->onClick.RemoveAllListeners();
        Ref<ChallengeWinCard> self(this);
        button->onClick.AddListener([self, onConfirm = std::move(onConfirm)] {
            if (ChallengeWinCard* card = self.get()) {
                // The name is cleared and the card hidden before the callback runs, so the card is
                // already out of use when the caller leaves the level.
                card->shownCharacter.clear();
                card->gameObject()->SetActive(false);
            }
            if (onConfirm) onConfirm();
        });
    }
    gameObject()->SetActive(true);
}

}  // namespace tw
