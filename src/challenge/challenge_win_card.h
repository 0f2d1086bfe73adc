#pragma once
// The card a first win of a challenge level shows: the character the level awarded, and one
// button that leaves the level for its level select.
#include <functional>
#include <map>
#include <string>

#include "challenge/challenge_types.h"
#include "platform/gui/button.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class ChallengeWinCard : public Behaviour {
public:
    // Editor data.
    challengeTypes challengeType = challengeTypes::FloorIsLava;
    Ref<Text> characterName;
    Ref<Button> confirmButton;
    bool hideOnStart = true;

    // Run-time state: the character shown (the harness reads it).
    std::string shownCharacter;
    int shownCharacterID = -1;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The card of a series, or null.
    static ChallengeWinCard* For(challengeTypes type);
    // Shows the character; the button runs `onConfirm` once and hides the card.
    void Show(const std::string& name, int characterID, std::function<void()> onConfirm);

private:
    static inline std::map<challengeTypes, ChallengeWinCard*> cards_;
};

}  // namespace tw
