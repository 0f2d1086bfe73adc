/*
 * Composes the square picture for a share and runs the controls that start one. TakeScreenShot
 * writes the score on the card, shows the card while the renderer captures a frame, hides it again
 * and crops the result with SquareFromTop. Update reaches the share through ShareScreenButton,
 * whose coroutine in turn calls back into TakeScreenShot, so the two classes find each other
 * through their Inst pointers.
 */
#include "shell/share_screen_set.h"

#include <algorithm>
#include <cstring>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "shell/share_screen_button.h"
#include "ui/panel_manager.h"

namespace tw {

void ShareScreenSet::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("card", card);
    v("scoreText", scoreText);
    v("shareButton", shareButton);
    v("characterArt", characterArt);
}

void ShareScreenSet::Awake() {
    Inst = this;
    if (card) card->SetActive(false);
}

void ShareScreenSet::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

void ShareScreenSet::Update() {
    // Either sign is enough: the game state or the result panel being shown.
    const bool resultShown = GameController::currentState == GameStates::EOR ||
                             (PanelManager::Instance && PanelManager::Instance->IsPanelShown("EOR"));
    // SetActive is called only when the state changes, not on every frame.
    if (GameObject* b = shareButton.get(); b && b->activeSelf() != resultShown) b->SetActive(resultShown);
    if (Input::keyDown(kShareKey))
        if (ShareScreenButton* button = ShareScreenButton::Inst) button->ShareScreenshot();
}

Image ShareScreenSet::SquareFromTop(const Image& frame) {
    // 1080x1920 gives side 1080 and x0 = 0, so rows 0 to 1079 are kept; 1920x1080 gives x0 = 420,
    // so columns 420 to 1499 are kept.
    const int side = std::min(frame.width, frame.height);
    if (side <= 0) return {};
    Image out(side, side);
    // A portrait frame gives its top square (the score card sits there); a landscape frame its middle.
    const int x0 = (frame.width - side) / 2;
    // Copied row by row because a frame row can be longer than a square's row; a pixel takes 4
    // bytes.
    for (int y = 0; y < side; ++y)
        std::memcpy(out.At(0, y), frame.At(x0, y), static_cast<size_t>(side) * 4);
    return out;
}

bool ShareScreenSet::TakeScreenShot(Image& out, std::string* why) {
    const int score = PlayerController::instance ? PlayerController::instance->score() : 0;
    if (Text* t = scoreText.get()) t->SetText(std::to_string(score));
    Renderer* renderer = Renderer::Get();
    if (!renderer) {
        if (why) *why = "nothing draws the game";
        return false;
    }
    // ShareScreenButton has already shown the card a frame earlier; this covers a caller that has
    // not.
    if (card) card->SetActive(true);
    Image frame;
    std::string error;
    const bool drawn = renderer->Capture(frame, &error);
    // Hidden before the result is checked, so a failed capture does not leave the card on screen.
    if (card) card->SetActive(false);
    if (!drawn) {
        if (why) *why = error;
        return false;
    }
    out = SquareFromTop(frame);
    return !out.empty();
}

}  // namespace tw
