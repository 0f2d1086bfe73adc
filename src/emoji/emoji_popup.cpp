/*
 * Runs one bubble through its life: Init fills in the picture, triggers the pop-in and starts a
 * timer, FadeOut triggers the fade, and ReturnToStack hands the bubble back to its handler. The
 * active flag ties these together: it is set while the bubble is showing and cleared as the fade
 * begins, so a second FadeOut does nothing.
 */
#include "emoji/emoji_popup.h"

#include "emoji/emoji_handler.h"
#include "platform/content/content.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {

namespace {
Sequence FadeAfter(float seconds, Ref<EmojiPopup> popup) {
    co_await WaitSeconds{seconds};
    if (EmojiPopup* p = popup.get()) p->FadeOut();
}
}  // namespace

void EmojiPopup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("animator", animator);
    v("idleTime", idleTime);
    v("emojiImage", emojiImage);
    v("rectTransform", rectTransform);
    v("active", active);
    v("shownPicture", shownPicture);
}

void EmojiPopup::Methods(MethodTable& m) {
    m.Add("FadeOut", &EmojiPopup::FadeOut);
    m.Add("ReturnToStack", &EmojiPopup::ReturnToStack);
}

void EmojiPopup::Init(const std::string& picture, EmojiHandler* handler) {
    parentEmojiHandler = handler;
    // A reused bubble that already holds this picture keeps it; otherwise the old picture's
    // objects are replaced.
    if (picture != shownPicture) {
        if (GameObject* slot = emojiImage.get()) {
            for (Transform* child : slot->transform()->children()) gameObject()->scene()->Destroy(child->gameObject());
            Content* content = Content::Current();
            if (GameObject* tpl = content ? content->Template(picture) : nullptr)
                gameObject()->scene()->Instantiate(tpl, slot->transform());
        }
        shownPicture = picture;
    }
    active = true;
    if (Animator* a = animator.get()) {
        // A fade trigger left over from the last showing could otherwise send the new bubble
        // straight out.
        a->ResetTrigger("FadeOut");
        a->SetTrigger("PopIn");
    }
    // The earlier showing's timer would cut this one short.
    StopCoroutine(fade_);
    fade_ = StartCoroutine(FadeAfter(idleTime, Ref<EmojiPopup>(this)));
}

void EmojiPopup::FadeOut() {
    if (!active) return;
    active = false;
    if (Animator* a = animator.get()) {
        a->ResetTrigger("PopIn");
        a->SetTrigger("FadeOut");
    }
    StopCoroutine(fade_);
}

void EmojiPopup::ReturnToStack() {
    if (active) return;  // popped in again before its fade ended
    if (EmojiHandler* h = parentEmojiHandler.get()) h->ReturnEmojiToStack(gameObject());
    else gameObject()->SetActive(false);
}

}  // namespace tw
