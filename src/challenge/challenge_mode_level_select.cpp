/*
 * Keeps one registered screen per series and switches between them, hiding them all before showing
 * the one asked for. The same component answers the round through ChallengeHook, where the calls
 * about the level act on ChallengeModePrefab::inst, the level in play, and not on the screen.
 * Awake claims the series slot and the hook if they are free, and OnDestroy gives up whichever of
 * them this screen holds.
 */
#include "challenge/challenge_mode_level_select.h"

#include "challenge/challenge_mode_prefab.h"
#include "challenge/enter_challenge_level.h"
#include "challenge/ui_challenge_score_updater.h"
#include "core/game_controller.h"
#include "platform/audio/audio.h"
#include "platform/content/content.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {

void ChallengeModeLevelSelect::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("challengeModeType", challengeModeType);
    v("hideOnStart", hideOnStart);
}

void ChallengeModeLevelSelect::Methods(MethodTable& m) {
    m.Add("OpenSeries", &ChallengeModeLevelSelect::OpenSeries);
    m.Add("Close", &ChallengeModeLevelSelect::Close);
    m.Add("UnockAllLevels", &ChallengeModeLevelSelect::UnockAllLevels);
    m.Add("ShowLevelSelect", &ChallengeModeLevelSelect::ShowLevelSelect);
}

void ChallengeModeLevelSelect::Awake() {
    // Indexing the map creates an empty slot for a series seen for the first time. A slot that
    // already refers to a screen is kept, so a second screen of the same series does not replace
    // the first.
    Ref<GameObject>& slot = challengeModeLevelSelectInstances[challengeModeType];
    if (!slot) slot = gameObject();
    if (!ChallengeHook::instance) ChallengeHook::instance = this;
}

void ChallengeModeLevelSelect::Start() {
    if (hideOnStart) gameObject()->SetActive(false);
}

void ChallengeModeLevelSelect::OnDestroy() {
    auto it = challengeModeLevelSelectInstances.find(challengeModeType);
    // The slot may belong to another screen of the same series, so it is erased only if it refers
    // to this object.
    if (it != challengeModeLevelSelectInstances.end() && it->second.get() == gameObject())
        challengeModeLevelSelectInstances.erase(it);
    if (ChallengeHook::instance != this) return;
    ChallengeHook::instance = nullptr;
    // Another live screen takes the hook over.
    for (auto& [type, screen] : challengeModeLevelSelectInstances)
        if (GameObject* g = screen.get())
            if (auto* other = g->GetComponent<ChallengeModeLevelSelect>(); other && other != this) {
                ChallengeHook::instance = other;
                break;
            }
}

GameObject* ChallengeModeLevelSelect::Get(challengeTypes t) {
    // Looked up with find, because indexing the map would add an empty entry for a series that has
    // no screen.
    auto it = challengeModeLevelSelectInstances.find(t);
    return it == challengeModeLevelSelectInstances.end() ? nullptr : it->second.get();
}

void ChallengeModeLevelSelect::DisableAll() {
    for (auto& [type, screen] : challengeModeLevelSelectInstances)
        if (GameObject* g = screen.get()) g->SetActive(false);
}

void ChallengeModeLevelSelect::Open(challengeTypes t) {
    GameObject* screen = Get(t);
    // Checked before anything is hidden: asking for a series without a screen leaves the current
    // one showing.
    if (!screen) return;
    DisableAll();
    screen->SetActive(true);
}

void ChallengeModeLevelSelect::UnockAllLevels() {
    // Stored progress is not touched, so this lasts only until a button next refreshes:
    // RefreshButtonStates removes the listeners and sets interactable from the stored progress
    // again.
    for (EnterChallengeLevel* button : gameObject()->GetComponentsInChildren<EnterChallengeLevel>(true)) {
        // The listener keeps a Ref and resolves it at the click, so it does nothing if the button
        // is gone by then.
        Ref<EnterChallengeLevel> b(button);
        if (Button* ui = button->GetComponent<Button>()) {
            ui->interactable = true;
            ui->onClick.AddListener([b] {
                if (EnterChallengeLevel* e = b.get()) e->EnterLevel();
            });
        }
    }
}

// Back from the level select: out of any run into the sanctuary and its menu.
void ChallengeModeLevelSelect::Close() {
    Audio::Play("UI_Select");
    DisableAll();
    GameController* game = GameController::instance;
    // From the main menu, hiding the screens is enough. In any other state the run is left first,
    // and then the panels are switched over to the menu.
    if (game && GameController::currentState != GameStates::MAIN_MENU) {
        game->EnterSanctuary();
        if (auto* p = PanelsHook::instance) {
            p->SetPanelEnabled("Nav", false);
            p->SetPanelEnabled("HUD", false);
            p->SwitchToScreen("EOR", "MainMenu");
        }
    }
}

void ChallengeModeLevelSelect::InitButtons() { EnterChallengeLevel::Init(); }

void ChallengeModeLevelSelect::RestartCurrentLevel() {
    ChallengeModePrefab* level = ChallengeModePrefab::inst;
    if (!level) return;
    // Made afresh from its template: everything that fell, broke or moved is back in place (the
    // new controller removes the old level as it comes to life).
    Content* content = Content::Current();
    // Null when there is no current content, the level has no template name, or the content does
    // not know that name; the restart then falls back to the object already in the scene.
    GameObject* original = content && !level->templateName.empty() ? content->Template(level->templateName) : nullptr;
    if (original) {
        level->gameObject()->scene()->Instantiate(original);
        return;
    }
    // Switching the same object off and on runs its OnEnable, which starts the round again with
    // the count at zero.
    level->gameObject()->SetActive(false);
    level->gameObject()->SetActive(true);
}

void ChallengeModeLevelSelect::DestroyCurrentLevel() {
    ChallengeModePrefab* level = ChallengeModePrefab::inst;
    if (!level) return;
    // Cleared before the destroy call, so LevelLive reports false at once and the old controller's
    // Update, which compares itself with inst, stops counting.
    ChallengeModePrefab::inst = nullptr;
    level->gameObject()->scene()->Destroy(level->gameObject());
}

int ChallengeModeLevelSelect::CurrentLevelType() const {
    const ChallengeModePrefab* level = ChallengeModePrefab::inst;
    // With no level in play this gives 0, the value of none.
    return static_cast<int>(level ? level->challengeType : challengeTypes::none);
}

void ChallengeModeLevelSelect::ShowLevelSelect(int challengeType) { Open(static_cast<challengeTypes>(challengeType)); }

bool ChallengeModeLevelSelect::LevelLive() const { return ChallengeModePrefab::inst != nullptr; }

void ChallengeModeLevelSelect::Win() {
    if (ChallengeModePrefab* level = ChallengeModePrefab::inst) level->Win();
}

void ChallengeModeLevelSelect::SetScoreLabel(const std::string& text) {
    if (UIChallengeScoreUpdater* score = UIChallengeScoreUpdater::inst) score->UpdateText(text);
}

}  // namespace tw
