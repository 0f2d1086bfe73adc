#pragma once
// One trophy of the emoji trophy panel: enabled when its emoji has been collected; pressed, it
// shows its name and how it is won.
#include <string>

#include "emoji/emoji_trophy_info.h"
#include "platform/gui/button.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class EmojiTrophy : public Behaviour {
public:
    Ref<EmojiTrophyInfo> infoPanel;
    std::string emojiName;
    std::string unlockText;
    Ref<Button> button;
    Ref<GameObject> lockedCover;  // drawn over a trophy not yet collected
    bool initialised = false;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Init();
    void SetCollected(bool collected);
    void ShowInfo();
};

}  // namespace tw
