#pragma once
// What the shared screenshot shows: the game as it is, with a card carrying the score over it,
// cut to a square as wide as the screen. It also listens for the share key (F12) and shows the
// share button at the end of a round.
#include "platform/gui/text_label.h"
#include "platform/render/image.h"
#include "platform/scene/component.h"

namespace tw {

class ShareScreenSet : public Behaviour {
public:
    Ref<GameObject> card;          // shown only while the picture is taken
    Ref<Text> scoreText;
    Ref<GameObject> shareButton;   // shown while a round's result is on screen
    std::vector<Ref<GameObject>> characterArt;  // entry 0: the character shown (the run's own body here)

    static inline ShareScreenSet* Inst = nullptr;
    static constexpr const char* kShareKey = "F12";

    // False with a reason when no picture could be made.
    bool TakeScreenShot(Image& out, std::string* why);
    static Image SquareFromTop(const Image& frame);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
