#pragma once
// The emoji trophy panel: each time it opens it reads the stored collected list and enables
// exactly the trophies whose emoji is in it.
#include <string>
#include <vector>

#include "emoji/emoji_trophy.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class EmojiTrophyPanel : public Behaviour {
public:
    static inline std::vector<std::string> unlockedEmoji;

    std::vector<Ref<EmojiTrophy>> trophies;
    bool hideOnStart = true;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void OnEnable() override;
    void Start() override;
    void Close();

    void Refresh();
};

}  // namespace tw
