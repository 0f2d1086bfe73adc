/*
 * Carries a rescue from the empty bar to the change of runner. ShowRescueBar has to come first,
 * since it finds the bar and stores the scores that UpdateRescueBar measures against. Once the
 * fill reaches 1 on a visible bar, CompleteRescue unlocks the character and puts the main runner
 * in its place. Hiding the bar there also keeps later updates from completing the same rescue
 * again.
 */
#include "core/rescue_bar.h"

#include <algorithm>

#include "core/game_ui_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/round_hooks.h"
#include "platform/base/log.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "progression/skin_manager.h"
#include "ui/ui_follow_world_object.h"

namespace tw {

void RescueBar::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("rescueBarObject", rescueBarObject);
    v("rescueBarImage", rescueBarImage);
}

void RescueBar::Methods(MethodTable& m) {
    m.Add("ShowRescueBar", &RescueBar::ShowRescueBar);
    m.Add("UpdateRescueBar", &RescueBar::UpdateRescueBar);
    m.Add("HideRescueBar", &RescueBar::HideRescueBar);
}

RescueBar* RescueBar::OnRescueBody() {
    PlayerController* roster = PlayerController::instance;
    GameObject* body = roster ? roster->Body(PlayerController::kRescueBody) : nullptr;
    return body ? body->GetComponent<RescueBar>() : nullptr;
}

float RescueBar::FillFor(int score, int start, int end) {
    // An empty or reversed range cannot be divided by, so the bar is either full or empty.
    if (end <= start) return score >= end ? 1.0f : 0.0f;
    // From 100 to 300, a score of 150 gives 50 / 200 = 0.25; 90 gives 0 and 400 gives 1.
    return std::clamp(static_cast<float>(score - start) / static_cast<float>(end - start), 0.0f, 1.0f);
}

void RescueBar::FindBar() {
    // A bar set on this component wins over the HUD's. The image is checked separately below, so
    // one set by hand is kept even when the bar comes from the HUD.
    if (rescueBarObject) return;
    GameUIController* hud = GameUIController::Inst;
    if (!hud) return;
    rescueBarObject = hud->rescueBar;
    if (!rescueBarImage) rescueBarImage = hud->rescueBarFill;
}

bool RescueBar::shown() const { return rescueBarObject && rescueBarObject->activeSelf(); }

void RescueBar::ShowRescueBar(int requiredScore) {
    FindBar();
    GameObject* bar = rescueBarObject.get();
    if (!bar) {
        Debug::LogWarning("RescueBar on '" + name() + "' has no bar to show");
        return;
    }
    bar->SetActive(true);
    if (UiImage* fill = rescueBarImage.get()) fill->fillAmount = 0.0f;
    // The fill starts from the score at this moment, so distance already run does not count
    // towards the rescue.
    rescBarStartScore = PlayerController::instance ? PlayerController::instance->score() : 0;
    rescBarEndScore = requiredScore;
    // Over the animal being carried, wherever the camera takes it.
    if (auto* follow = bar->GetComponent<UiFollowWorldObject>()) follow->Init(transform(), Camera::main());
}

void RescueBar::UpdateRescueBar() {
    UiImage* fill = rescueBarImage.get();
    const int score = PlayerController::instance ? PlayerController::instance->score() : 0;
    const float amount = FillFor(score, rescBarStartScore, rescBarEndScore);
    if (fill) fill->fillAmount = amount;
    // The test for a visible bar keeps an update before ShowRescueBar or after completion from
    // ending a rescue. A missing fill image does not stop it.
    if (amount >= 1.0f && shown()) CompleteRescue();
}

void RescueBar::HideRescueBar() {
    if (GameObject* bar = rescueBarObject.get()) bar->SetActive(false);
}

void RescueBar::CompleteRescue() {
    PlayerController* roster = PlayerController::instance;
    if (!roster) return;
    PlayerObject* rescue = PlayerObject::GetPlayerScript(roster->Body(PlayerController::kRescueBody));
    PlayerObject* runner = PlayerObject::GetPlayerScript(roster->Body(PlayerController::kMainRunner));
    // Both bodies are needed, so this is settled before anything is unlocked or moved.
    if (!rescue || !runner) return;
    // Taken while the rescue body is still active, and given to the runner at the very end.
    if (Rigidbody2D* rb = rescue->Body()) vel = rb->velocity();
    const std::string character = rescue->CharacterName();
    Debug::Log("Unlocked " + character);
    // By name: the character also leaves the pools of characters still to win.
    SkinManager::UnlockChar(character);
    if (const GameSkin* skin = roster->GetSkinBySkinName(character)) roster->ShowUnlockedChar(*skin);
    HideRescueBar();

    runner->transform()->SetPosition(rescue->transform()->position());
    runner->SetMyTurn();
    // Set after SetMyTurn, so that Falling replaces whatever state the runner had: it may be
    // taking over in mid-air.
    runner->currentState = PlayerObject::PlayerStates::Falling;
    PlayerController::SwitchCharacters();

    rescue->gameObject()->SetActive(false);
    if (SanctuaryHook* sanctuary = SanctuaryHook::instance) sanctuary->SetRescuing(false);
    // Done last, so that the turn change and the switch come before the speed the runner carries
    // on with.
    if (Rigidbody2D* rb = runner->Body()) rb->SetVelocity(vel);
}

}  // namespace tw
