/*
 * Connects the game to the local games service and keeps the achievements panel in step with it.
 * Start sets the service up, the unlock and score calls pass results on, and RefreshPanel reads
 * everything back from the service, so the panel holds no copy of its own. Update runs each frame
 * to handle the back key and to decide whether the two leaderboard buttons may show.
 */
#include "services/game_center_handler.h"

#include "platform/base/log.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/services/local_games_service.h"
#include "platform/input/input.h"
#include "ui/panel_manager.h"
#include "ui/ui_handler.h"

namespace tw {

// The order matters: RefreshPanel pairs entry i with child i of rows, so a new entry needs a row
// at the same position.
const std::vector<AchievementInfo>& GameCenterHandler::Achievements() {
    static const std::vector<AchievementInfo> list = {
        {kDistance1500, "Long Run", "Run further than 1,500."},
        {kDistance3000, "Marathon", "Run further than 3,000."},
        {kLavaLevel5, "Hot Feet", "Clear level 5 of the lava challenge."},
        {kLavaLevel12, "Lava Legend", "Clear level 12 of the lava challenge."},
        {kNewFriend, "New Friend", "Bring a new animal home with your coins."},
    };
    return list;
}

void GameCenterHandler::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("leaderboardId", leaderboardId);
    v("panel", panel);
    v("rows", rows);
    v("scoreLabels", scoreLabels);
    v("noScoresLabel", noScoresLabel);
    v("menuLeaderboardButton", menuLeaderboardButton);
    v("navLeaderboardButton", navLeaderboardButton);
}

void GameCenterHandler::Methods(MethodTable& m) {
    m.Add("UnlockAchievement", &GameCenterHandler::UnlockAchievement);
    m.Add("ShowLeaderBoard", &GameCenterHandler::ShowLeaderBoard);
    m.Add("HideLeaderBoard", &GameCenterHandler::HideLeaderBoard);
}

void GameCenterHandler::Awake() {
    Inst = this;
    // The panel may have been left active in the scene, so it is hidden before Start and the first
    // Update.
    if (panel) panel->SetActive(false);
}

void GameCenterHandler::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

void GameCenterHandler::Start() {
    // The flag is static, so a handler created later, for instance after a scene change, doesn't
    // set the service up again.
    if (init) return;
    init = true;
    LocalGamesService::Initialise();
    LocalGamesService::Authenticate();  // its answer is not waited for
}

void GameCenterHandler::Update() {
    // The panel opens over everything, so the back key is its own before any screen's.
    if (PanelShown() && Input::backKeyDown() && !UIHandler::ESCConsumed) {
        // Marks the key press as used, so other code that checks the flag doesn't act on it too.
        UIHandler::ESCConsumed = true;
        HideLeaderBoard();
    }
    // Read after the back key is handled, so closing the panel can bring the buttons back in the
    // same frame.
    const PanelManager* panels = PanelManager::Instance;
    // Only over a quiet screen: not under a popup or a first-time panel.
    const bool free = !PanelShown() && panels && !panels->IsPanelShown("Popups") && !panels->IsPanelShown("FTUE");
    // Switches a button only when its state differs, which avoids a SetActive call every frame. An
    // unassigned button is skipped.
    auto show = [](const Ref<GameObject>& button, bool on) {
        if (GameObject* b = button.get(); b && b->activeSelf() != on) b->SetActive(on);
    };
    // With no PanelManager, free is false and the && stops before panels is dereferenced.
    show(menuLeaderboardButton, free && panels->IsPanelShown("MainMenu"));
    show(navLeaderboardButton, free && panels->IsPanelShown("Nav"));
}

void GameCenterHandler::UnlockAchievement(const std::string& achievementID) {
    const bool unlocked = LocalGamesService::UnlockAchievement(achievementID);
    Debug::Log(std::string("Achievenemt unlocked: ") + (unlocked ? "True" : "False"));
    // A hidden panel needs no refresh here, because ShowLeaderBoard refreshes it before opening.
    if (PanelShown()) RefreshPanel();
}

void GameCenterHandler::ReportScore(int score) {
    // A refused score is only logged; nothing here tries it again.
    if (!LocalGamesService::ReportScore(leaderboardId, score))
        Debug::LogWarning("Games service: the score " + std::to_string(score) + " was not reported to '" + leaderboardId + "'");
    if (PanelShown()) RefreshPanel();
}

void GameCenterHandler::ShowLeaderBoard() {
    // Start didn't check whether its sign-in worked, so it is tried once more here, and a second
    // failure leaves the panel closed.
    if (!LocalGamesService::authenticated()) LocalGamesService::Authenticate();
    if (!LocalGamesService::authenticated()) return;  // only a signed-in player sees the board
    // Filled before it is activated, so old rows and scores don't show first.
    RefreshPanel();
    if (panel) panel->SetActive(true);
}

void GameCenterHandler::HideLeaderBoard() {
    if (panel) panel->SetActive(false);
}

bool GameCenterHandler::PanelShown() const { return panel && panel->activeSelf(); }

void GameCenterHandler::RefreshPanel() {
    const auto& list = Achievements();
    if (GameObject* r = rows.get()) {
        Transform* t = r->transform();
        // Stops at the shorter of the two, so extra rows or extra achievements are left alone.
        for (int i = 0; i < static_cast<int>(list.size()) && i < t->childCount(); ++i) {
            const bool got = LocalGamesService::IsUnlocked(list[static_cast<size_t>(i)].id);
            // Each row has a "Got" mark and a "Locked" mark; one of them shows.
            Transform* row = t->GetChild(i);
            if (Transform* mark = row->Find("Got")) mark->gameObject()->SetActive(got);
            if (Transform* mark = row->Find("Locked")) mark->gameObject()->SetActive(!got);
        }
    }
    const std::vector<int> scores = LocalGamesService::Scores(leaderboardId);
    // With five labels and three scores, the first three read "1.", "2." and "3." followed by
    // their score, and the last two are hidden. An unassigned label is skipped but still uses up
    // its rank.
    for (size_t i = 0; i < scoreLabels.size(); ++i) {
        Text* label = scoreLabels[i].get();
        if (!label) continue;
        const bool has = i < scores.size();
        label->gameObject()->SetActive(has);
        if (has) label->SetText(std::to_string(i + 1) + ".  " + std::to_string(scores[i]));
    }
    if (Text* none = noScoresLabel.get()) none->gameObject()->SetActive(scores.empty());
}

}  // namespace tw
