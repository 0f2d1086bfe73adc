/*
 * Turns a platform count into the HUD caption and writes it to the labels, and passes the two
 * button presses on to GameController. SetTotalPlatforms stores the total before showing a count
 * of 0, because UpdateText builds the caption from it.
 */
#include "challenge/ui_challenge_score_updater.h"

#include "core/game_controller.h"
#include "platform/audio/audio.h"

namespace tw {

void UIChallengeScoreUpdater::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("textObjects", textObjects);
    v("totalPlatforms", totalPlatforms);
}

void UIChallengeScoreUpdater::Methods(MethodTable& m) {
    m.Add("SetTotalPlatforms", &UIChallengeScoreUpdater::SetTotalPlatforms);
    m.Add("UpdateText", &UIChallengeScoreUpdater::UpdateText);
    m.Add("Reset", &UIChallengeScoreUpdater::Reset);
    m.Add("Rerty", &UIChallengeScoreUpdater::Rerty);
}

void UIChallengeScoreUpdater::Awake() {
    if (!inst) inst = this;
}

void UIChallengeScoreUpdater::OnDestroy() {
    if (inst == this) inst = nullptr;
}

void UIChallengeScoreUpdater::SetTotalPlatforms(int n) {
    totalPlatforms = n;
    UpdateText("0");
}

void UIChallengeScoreUpdater::UpdateText(std::string value) {
    shown_ = Caption(value, totalPlatforms);
    // Writing only on a difference leaves a label alone when the same count comes twice; unset
    // references are skipped.
    for (const Ref<Text>& label : textObjects)
        if (Text* t = label.get(); t && t->text != shown_) t->SetText(shown_);
}

void UIChallengeScoreUpdater::Reset() {
    if (GameController* game = GameController::instance) game->QuitChallengeMode(true);
}

void UIChallengeScoreUpdater::Rerty() {
    if (GameController* game = GameController::instance) game->Die();
}

}  // namespace tw
