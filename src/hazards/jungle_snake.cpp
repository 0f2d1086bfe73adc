/*
 * Lets animation events and notifiers drive a two-headed snake through operations registered by
 * name.
 */
#include "hazards/jungle_snake.h"

#include "core/player_controller.h"
#include "platform/anim/animator.h"
#include "platform/scene/game_object.h"

namespace tw {

void JungleSnake::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("anim", anim);
    v("leftHead", leftHead);
    v("rightHead", rightHead);
}

void JungleSnake::Methods(MethodTable& m) {
    m.Add("LeftHeadActive", &JungleSnake::LeftHeadActive);
    m.Add("RightHeadActive", &JungleSnake::RightHeadActive);
    m.Add("PlayAnim", &JungleSnake::PlayAnim);
    m.Add("Die", &JungleSnake::Die);
}

void JungleSnake::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

// Each of the two head operations also hides the other head, so a strike never depends on which
// one was shown before. Either head may be unset.
void JungleSnake::LeftHeadActive() {
    if (leftHead) leftHead->SetActive(true);
    if (rightHead) rightHead->SetActive(false);
}

void JungleSnake::RightHeadActive() {
    if (leftHead) leftHead->SetActive(false);
    if (rightHead) rightHead->SetActive(true);
}

void JungleSnake::PlayAnim(std::string _animToPlay) {
    // An animator without a controller has no states to play, so the request is dropped.
    if (anim && anim->hasController()) anim->Play(_animToPlay);
}

void JungleSnake::Die() {
    if (PlayerController::instance) PlayerController::instance->KillBothPlayers("Killed By Snake");
}

}  // namespace tw
