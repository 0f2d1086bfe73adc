/*
 * Drives the labels, bar, hints and buttons of the in-round display. Score and coin values are
 * pushed in through SetScore and UpdateCoins, while the distance bar is polled from the roster and
 * the stored high score on each Update. Numbers reach their labels through ShowNumber, which
 * compares them with the last value written. Awake publishes the object under three static
 * pointers, and OnDestroy takes them back. The buttons change no round state here but pass the
 * request on to GameController, PanelManager or UIManager.
 */
#include "core/game_ui_controller.h"

#include <charconv>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/rescue_bar.h"
#include "localisation/ui_loc_text_label.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "ui/enable_switch.h"
#include "ui/int_field.h"
#include "ui/panel_manager.h"
#include "ui/ui_manager.h"
#include "util/stored_keys.h"

namespace tw {

// barStartScore, barEndScore and the last-shown values are left out because they are worked out
// again at run time.
void GameUIController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("coinText", coinText);
    v("scoreText", scoreText);
    v("scoreTextRectT", scoreTextRectT);
    v("warning", warning);
    v("gameUIObjects", gameUIObjects);
    v("challengeUIObjects", challengeUIObjects);
    v("distanceInterval", distanceInterval);
    v("minBarText", minBarText);
    v("currentBarText", currentBarText);
    v("maxBarText", maxBarText);
    v("barSlider", barSlider);
    v("highScoreRt", highScoreRt);
    v("barWidth", barWidth);
    v("rescueBar", rescueBar);
    v("rescueBarFill", rescueBarFill);
    v("FTUEHierarchy", FTUEHierarchy);
    v("FTUESingleTap", FTUESingleTap);
    v("FTUERapidTap", FTUERapidTap);
    v("FTUEText", FTUEText);
    v("FTUEText02", FTUEText02);
}

void GameUIController::Methods(MethodTable& m) {
    m.Add("SetScore", &GameUIController::SetScore);
    m.Add("SetScoreScale", &GameUIController::SetScoreScale);
    m.Add("UpdateCoins", &GameUIController::UpdateCoins);
    m.Add("SetWarningPos", &GameUIController::SetWarningPos);
    m.Add("ToggleWarning", &GameUIController::ToggleWarning);
    m.Add("SetChallengeUI", &GameUIController::SetChallengeUI);
    m.Add("SetGameUI", &GameUIController::SetGameUI);
    // The entry takes a plain int, which the wrapper casts. A number matching none of the four
    // hints shows the hierarchy with all of them off.
    m.Add("ShowFTUE", &GameUIController::ShowFTUECommand);
    m.Add("HideFTUE", &GameUIController::HideFTUE);
    m.Add("ResetButtonPressed", &GameUIController::ResetButtonPressed);
    m.Add("BackToSanctuary", &GameUIController::BackToSanctuary);
    m.Add("Pause", &GameUIController::Pause);
    m.Add("UpdateDistanceBar", &GameUIController::UpdateDistanceBar);
}

// The last display to wake takes over all three pointers, with no check for an earlier holder.
void GameUIController::Awake() {
    Inst = this;
    HudHook::instance = this;
    FtueHudHook::instance = this;
}

void GameUIController::Start() {
    // The hints, the flag's caption and the rescue caption show first in the middle of a run:
    // their texts are made ready now, while the display is still hidden.
    for (UILocTextLabel* label : gameObject()->GetComponentsInChildren<UILocTextLabel>(true)) label->RefreshText();
}

// Each pointer is cleared only if it still names this object, so destroying an old display after a
// new one has woken does not cut the new one off.
void GameUIController::OnDestroy() {
    if (Inst == this) Inst = nullptr;
    if (HudHook::instance == this) HudHook::instance = nullptr;
    if (FtueHudHook::instance == this) FtueHudHook::instance = nullptr;
}

void GameUIController::OnEnable() {
    // A hint left on when the display went away must not greet the next showing.
    HideFTUE();
    // The labels may have missed changes while the display was away.
    if (PlayerController* roster = PlayerController::instance) SetScore(roster->score());
    UpdateCoins();
    UpdateDistanceBar();
}

void GameUIController::Update() {
    UpdateDistanceBar();
    if (SanctuaryHook* sanctuary = SanctuaryHook::instance; sanctuary && sanctuary->Rescuing())
        if (RescueBar* bar = RescueBar::OnRescueBody()) bar->UpdateRescueBar();
}

void GameUIController::OnApplicationFocus(bool focused) {
    // Only a running round is paused. Regaining focus does not resume it here.
    if (!focused && GameController::currentState == GameStates::PLAYING) Pause();
}

// A null label leaves the remembered value alone, so the number is still written once a label is
// there. The remembered values start at -1, which lets a first 0 through.
void GameUIController::ShowNumber(Text* label, int value, int& shown) {
    if (!label || shown == value) return;
    // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
    // and its error code needs no check. No terminator is written, hence the copy by range.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    label->text.assign(digits, end);
    shown = value;
}

// ---- labels -----------------------------------------------------------------------------------

void GameUIController::SetScore(int score) { ShowNumber(scoreText.get(), score, shownScore_); }

void GameUIController::SetScoreScale(float scale) {
    if (RectTransform* r = scoreTextRectT.get()) r->transform()->SetLocalScale({scale, scale, scale});
}

void GameUIController::UpdateCoins() {
    // Without a controller the balance comes from the stored value instead.
    const int coins = GameController::instance ? GameController::instance->CoinParam()
                                               : StoredKeys::ReadInt(StoredKeys::Coins);
    ShowNumber(coinText.get(), coins, shownCoins_);
}

// ---- distance bar -----------------------------------------------------------------------------

GameUIController::DistanceBar GameUIController::DistanceBarFor(int score, int interval, int highScore, float width) {
    DistanceBar bar;
    if (interval <= 0) interval = 1;  // a bad editor value must not divide by zero
    // Integer division drops the remainder: score 1240 with interval 500 gives start 1000, end
    // 1500 and a fill of 240 / 500 = 0.48.
    bar.start = score / interval * interval;
    bar.end = bar.start + interval;
    const float span = static_cast<float>(bar.end - bar.start);
    bar.fill = static_cast<float>(score - bar.start) / span;
    // Both ends count, so a high score of 1500 shows at the right end of the 1000 to 1500 bar and
    // again at the left end of the next.
    bar.showMarker = highScore >= bar.start && bar.end >= highScore;
    // With a bar from 1000 to 1500 and width 600, a high score of 1300 lands at 300 / 500 * 600 =
    // 360.
    if (bar.showMarker) bar.markerX = static_cast<float>(highScore - bar.start) / span * width;
    return bar;
}

void GameUIController::UpdateDistanceBar() {
    const int score = PlayerController::instance ? PlayerController::instance->score() : 0;
    const int high = StoredKeys::ReadInt(StoredKeys::HighScore);
    const DistanceBar bar = DistanceBarFor(score, distanceInterval, high, barWidth);
    barStartScore = bar.start;
    barEndScore = bar.end;
    ShowNumber(minBarText.get(), bar.start, shownStart_);
    ShowNumber(maxBarText.get(), bar.end, shownEnd_);
    ShowNumber(currentBarText.get(), score, shownCurrent_);
    if (Slider* slider = barSlider.get()) slider->SetValue(bar.fill);
    // This must come before the early return, or the marker would stay on after the bar has moved
    // past the high score.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::ShowHighScoreInDistanceBar, bar.showMarker);
    if (!bar.showMarker) return;
    if (RectTransform* marker = highScoreRt.get()) {
        const Vector2 at = marker->anchoredPosition();
        // Only x follows the score; y keeps its current value. An unchanged place is not set
        // again.
        if (at.x != bar.markerX) marker->SetAnchoredPosition({bar.markerX, at.y});
    }
    IntField::UpdateUiElement(IntField::DataField::HighScore, high);
}

// ---- warning arrow ----------------------------------------------------------------------------

void GameUIController::SetWarningPos(float yPos) {
    // Both anchors get the same point, so the arrow is pinned to the right edge at that height and
    // not stretched.
    if (RectTransform* r = warning.get()) r->SetAnchors({1.0f, yPos}, {1.0f, yPos});
}

void GameUIController::ToggleWarning(bool state) {
    if (RectTransform* r = warning.get()) r->gameObject()->SetActive(state);
}

// ---- variants and hints -----------------------------------------------------------------------

void GameUIController::SetChallengeUI() {
    // Switching off comes first, so an object in both lists ends up on.
    for (const Ref<GameObject>& g : gameUIObjects)
        if (g) g->SetActive(false);
    for (const Ref<GameObject>& g : challengeUIObjects)
        if (g) g->SetActive(true);
}

void GameUIController::SetGameUI() {
    for (const Ref<GameObject>& g : challengeUIObjects)
        if (g) g->SetActive(false);
    for (const Ref<GameObject>& g : gameUIObjects)
        if (g) g->SetActive(true);
    // Comes last so that the hints end up hidden even if the loop above switched their hierarchy
    // on.
    HideFTUE();
}

void GameUIController::ShowFTUE(FTUECommands command) {
    if (FTUEHierarchy) FTUEHierarchy->SetActive(true);
    const struct {
        GameObject* hint;
        FTUECommands shows;
    } hints[] = {{FTUESingleTap.get(), FTUECommands::ShowSingleTap},
                 {FTUERapidTap.get(), FTUECommands::ShowRapidTap},
                 {FTUEText.get(), FTUECommands::ShowText},
                 {FTUEText02.get(), FTUECommands::ShowText02}};
    // Setting all four each time means a new hint replaces the one before it.
    for (const auto& h : hints)
        if (h.hint) h.hint->SetActive(h.shows == command);
}

// Only the parent is switched off; the hints keep their own states until the next ShowFTUE sets
// them.
void GameUIController::HideFTUE() {
    if (FTUEHierarchy) FTUEHierarchy->SetActive(false);
}

// ---- buttons ----------------------------------------------------------------------------------

void GameUIController::ResetButtonPressed() {
    if (GameController* game = GameController::instance) game->Die();
}

void GameUIController::BackToSanctuary() {
    GameController* game = GameController::instance;
    // Without a controller the screens stay put too, so the sanctuary is not shown with the run
    // unfinished.
    if (!game) return;
    // The run is ended before the move, and the screens change last.
    game->Die();
    game->EnterSanctuary();
    if (UIManager* ui = UIManager::instance) ui->GoToSanctuary();
}

void GameUIController::Pause() {
    // Without a pause screen there would be no way to carry on: the run goes on instead.
    PanelManager* panels = PanelManager::Instance;
    if (!panels || !panels->panel(PanelID::Pause)) {
        Debug::LogWarning("Pause: there is no Pause panel to show; the run goes on");
        return;
    }
    // Not 0: the toggle pause of the round controller owns a time scale of exactly 0.
    Time::timeScale = 0.000001f;
    panels->SwitchToScreen(PanelID::HUD, PanelID::Pause);
    // Nothing in this class undoes the pause: whatever resumes the run has to restore the time
    // scale and both of these categories.
    Audio::PauseCategory("SFX");
    Audio::PauseCategory("KVOX_SFX");
}

}  // namespace tw
