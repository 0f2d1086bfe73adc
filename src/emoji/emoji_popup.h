#pragma once
// One emoji bubble over an animal: it pops in with its picture, stays a while, fades out and goes
// back to its handler's pool at the end of the fade (an event of its animation).
#include <string>

#include "platform/anim/animator.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"

namespace tw {

class EmojiHandler;

class EmojiPopup : public Behaviour {
public:
    // Editor data.
    Ref<Animator> animator;       // triggers "PopIn" and "FadeOut"
    float idleTime = 2.5f;        // seconds the bubble stays
    Ref<GameObject> emojiImage;   // where the picture goes
    Ref<RectTransform> rectTransform;

    // Run-time state.
    Ref<EmojiHandler> parentEmojiHandler;
    bool active = false;
    std::string shownPicture;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    // Shows `picture` (a template) and schedules the fade-out.
    void Init(const std::string& picture, EmojiHandler* handler);
    void FadeOut();
    void ReturnToStack();

private:
    SequenceHandle fade_;
};

}  // namespace tw
